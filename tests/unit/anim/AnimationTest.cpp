/*
 * Drives clips and tweens by hand, one engine frame of 1/8 s at a time, and compares poses, events
 * and running state with values worked out from the frame count. The clip tests share one object
 * that carries both the player and a log of received events, with a child that the clip moves. The
 * tween tests build their own object, while the parsing and curve tests need no running engine.
 * Each engine-driven test resets the engine before and after, so no object carries over to the
 * next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Records the clip events it receives, in order.
class EventLog : public Behaviour {
public:
    // Clip events name their receiver by text, so these strings must match the ones in the clips
    // exactly.
    EventLog() {
        ExposeMessage("cbAnim_Finish", &EventLog::Finish);
        ExposeMessage("cbAnim_RewindFinish", &EventLog::RewindFinish);
        ExposeMessage("cbMid", &EventLog::Mid);
    }
    void Finish() { log.push_back("finish"); }
    void RewindFinish() { log.push_back("rewind"); }
    void Mid() {
        log.push_back("mid");
        // Stops the player from inside its own event, while it is still working through the frame
        // that raised it.
        if (stopOnMid)
            GetComponent<Animation>()->Stop();
    }
    std::vector<std::string> log;
    bool stopOnMid = false;
};

// A one-second wipe: moves a child up and raises events at both ends and half-way.
std::shared_ptr<AnimationClip> WipeClip() {
    // Each call builds a new clip, so a test can change its name, wrap mode or events without
    // touching the one registered in SetUp. The track is linear from 0 to 10 over one second, so
    // the child's height is ten times the clip time.
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "SceneMove_Play2";
    clip->floatTracks.push_back({"Cover", "localPosition.y", AnimationCurve::Linear(0.f, 0.f, 1.f, 10.f)});
    clip->events = {{0.f, "cbAnim_RewindFinish", {}}, {0.5f, "cbMid", {}}, {1.f, "cbAnim_Finish", {}}};
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because the objects created below would not outlive it. The
        // child's name has to equal the track's path, and automatic play is off so that a clip
        // starts only when a test calls Play.
        Engine::Reset();
        root = GameObject::Create("root");
        cover = GameObject::Create("Cover", root->transform());
        events = root->AddComponent<EventLog>();
        anim = root->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(WipeClip());
    }
    void TearDown() override { Engine::Reset(); }
    // Frames of 1/8 s: exact in binary, eight to the clip.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(0.125);
    }
    GameObject *root = nullptr, *cover = nullptr;
    EventLog* events = nullptr;
    Animation* anim = nullptr;
};

}  // namespace

TEST_F(AnimationTest, ForwardPlayPassesEveryEventOnceAndStopsOnItsLastPose) {
    ASSERT_TRUE(anim->Play("SceneMove_Play2"));
    Frames(3);
    // Three frames are 0.375 s, hence 3.75. The event at time 0 has already fired, although the
    // clip started exactly on it.
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 3.75f);
    EXPECT_EQ(events->log, (std::vector<std::string>{"rewind"}));
    // Thirteen frames in all, five more than the clip needs: the extra ones must neither repeat an
    // event nor move the child past 10.
    Frames(10);
    EXPECT_EQ(events->log, (std::vector<std::string>{"rewind", "mid", "finish"}));
    EXPECT_FALSE(anim->IsPlaying("SceneMove_Play2"));
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 10.f);
}

TEST_F(AnimationTest, BackwardPlayFromTheEndRunsTheEventsInReverse) {
    AnimationState* s = (*anim)["SceneMove_Play2"];
    ASSERT_NE(s, nullptr);
    // A backward play starts from the time set here; from time 0 it would have nothing left to run
    // through.
    s->SetTime(s->length());
    s->speed = -1.f;
    anim->Play("SceneMove_Play2");
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 10.f);  // the end pose at once
    // Eight frames bring the time from 1 to 0 and the ninth lets the clip finish. The event at the
    // very end comes first, as the one at time 0 does in a forward play.
    Frames(9);
    EXPECT_EQ(events->log, (std::vector<std::string>{"finish", "mid", "rewind"}));
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 0.f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, StoppedClipFiresNothingMore) {
    // The middle event comes on the fourth frame and stops the clip there, so the other eight
    // never reach the closing event.
    events->stopOnMid = true;
    anim->Play("SceneMove_Play2");
    Frames(12);
    EXPECT_EQ(events->log, (std::vector<std::string>{"rewind", "mid"}));
    // Stopped before any frame has run, the second play does not even raise its event at time 0.
    anim->Play("SceneMove_Play2");
    anim->Stop();
    Frames(12);
    EXPECT_EQ(events->log, (std::vector<std::string>{"rewind", "mid"}));
}

TEST_F(AnimationTest, TimeScaleZeroHoldsTheClip) {
    anim->Play("SceneMove_Play2");
    Frames(2);
    // Two frames have brought the clip to 0.25 s, a height of 2.5. With time halted, twenty more
    // must leave it there, still counted as playing.
    Time::SetTimeScale(0.f);
    Frames(20);
    EXPECT_TRUE(anim->IsPlaying("SceneMove_Play2"));
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 2.5f);
}

TEST_F(AnimationTest, LoopingClipWrapsAndKeepsFiring) {
    auto clip = WipeClip();
    // A name of its own keeps this clip apart from the one SetUp added.
    clip->name = "loop";
    clip->wrapMode = WrapMode::Loop;
    clip->events = {{0.5f, "cbMid", {}}};
    anim->AddClip(clip);
    anim->Play("loop");
    Frames(20);  // 2.5 loops
    // The event falls at 0.5, 1.5 and 2.5 s. The last is exactly where frame 20 ends, so an event
    // on a frame's closing edge belongs to that frame. The clip time is then 0.5 again, hence the
    // height of 5.
    EXPECT_EQ(events->log.size(), 3u);
    EXPECT_TRUE(anim->IsPlaying("loop"));
    EXPECT_FLOAT_EQ(cover->transform()->localPosition().y, 5.f);
}

TEST(AnimationClipTest, ReadsFromJsonAndRefusesBadShapes) {
    auto json = nlohmann::json::parse(R"({"name":"bob","wrap":"loop","length":2,
        "tracks":[{"path":"","property":"localScale.x","keys":[[0,1,"easeInOut"],[1,2],[2,1,"constant"]]}],
        "events":[{"time":1,"function":"cbMid","int":4}]})");
    auto clip = AnimationClip::FromJson(json);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length(), 2.f);
    EXPECT_FLOAT_EQ(clip->floatTracks[0].curve.Evaluate(0.5f), 1.5f);  // ease in-out is symmetric at half-way
    EXPECT_EQ(std::get<int>(clip->events[0].argument), 4);
    testsupport::LogCapture log;
    // The first text has a track without path, property or keys, the second is not an object at
    // all. Each gives null and one log line.
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(R"({"tracks":[{"keys":[]}]})")), nullptr);
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::array()), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

// The log line about a damaged clip must not itself trip over the damage.
TEST(AnimationClipTest, AClipWhoseNameIsNotATextIsRefusedNotACrash) {
    testsupport::LogCapture log;
    for (const char* text : {R"({"name":7})", R"({"name":["a"],"tracks":[]})", R"({"name":null,"wrap":1})",
                             R"({"name":{"x":1},"events":[{"time":"x"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(text)), nullptr);
    }
    // One line for each refused text: a missing line would hide the damage, and a second would
    // mean that it was reported twice.
    EXPECT_EQ(log.lines().size(), 4u);
    // A clip that names itself is still named in the line.
    EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(R"({"name":"bob","wrap":1})")), nullptr);
    EXPECT_TRUE(log.Contains("\"bob\""));
}

TEST(AnimationCurveTest, KeysHoldOutsideTheirRangeAndConstantSteps) {
    AnimationCurve c({{1.f, 5.f, KeyInterpolation::Constant}, {2.f, 9.f}, {3.f, 1.f}});
    // Before the first key its value holds, and the constant key keeps 5 until just short of time
    // 2. At 2.5 the curve is half-way from 9 to 1, again 5. Past the last key it stays at 1, and a
    // curve without keys gives 0.
    EXPECT_FLOAT_EQ(c.Evaluate(0.f), 5.f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.99f), 5.f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 5.f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.f), 1.f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.f), 0.f);
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(TweenTest, ForwardReverseAndFinish) {
    GameObject* go = GameObject::Create("t");
    auto* tw = go->AddComponent<TweenPosition>();
    // Switched off first, so that only PlayForward sets it moving.
    tw->SetEnabled(false);
    tw->from = {0, 0, 0};
    tw->to = {4, 8, 0};
    tw->duration = 0.5f;
    int finished = 0;
    tw->onFinished = [&] { ++finished; };
    tw->PlayForward();
    for (int i = 0; i < 2; ++i)
        Engine::Frame(0.125);
    // Two frames are 0.25 s, half the duration, so x is half of 4.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.f);
    for (int i = 0; i < 5; ++i)
        Engine::Frame(0.125);
    // The tween was over after four frames and seven have run: it rests exactly on its target, has
    // reported once and has switched itself off.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 8, 0));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tw->enabled());
    // Playing in reverse switches the finished tween on again, and reaching the `from` end counts
    // as a finish too.
    tw->PlayReverse();
    for (int i = 0; i < 5; ++i)
        Engine::Frame(0.125);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(finished, 2);
    tw->ResetToBeginning();  // reverse's beginning is the "to" end
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 8, 0));
}

TEST_F(TweenTest, DelayAndPingPong) {
    GameObject* go = GameObject::Create("t");
    auto* tw = go->AddComponent<TweenScale>();
    tw->from = {1, 1, 1};
    tw->to = {3, 3, 1};
    tw->duration = 0.5f;
    tw->delay = 0.25f;
    tw->style = TweenStyle::PingPong;
    tw->ResetToBeginning();
    tw->PlayForward();
    // Two frames use up exactly the 0.25 s delay, so no motion has happened yet.
    for (int i = 0; i < 2; ++i)
        Engine::Frame(0.125);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.f);  // still waiting
    for (int i = 0; i < 6; ++i)
        Engine::Frame(0.125);  // 0.75 s of motion: out and half back
    // The way out to 3 takes 0.5 s, and the remaining 0.25 s is half the way back, so the scale is
    // 2 and the direction is reversed. A ping-pong tween stays enabled because turning round is
    // not a finish.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.f);
    EXPECT_EQ(tw->direction(), -1);
    EXPECT_TRUE(tw->enabled());
}
