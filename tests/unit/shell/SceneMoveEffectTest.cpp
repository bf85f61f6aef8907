/*
 * Plays the scene transition both ways on a small hand-made clip and checks when its callback runs
 * and whether the cover stays up. The clip slides Root from x = -20 to 0 in half a second and
 * carries an event at each end. A forward play finishes at the later event, a backward one at the
 * earlier. Time moves only through Frames, and the engine is reset around each test because its
 * objects are shared state.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/toolkit/SceneMoveEffect.h"

using namespace engine;

namespace {

class SceneMoveEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        GameObject* go = GameObject::Create("SceneMoveEffect");
        GameObject* root = GameObject::Create("Root", go->transform());
        auto clip = std::make_shared<AnimationClip>();
        clip->name = SceneMoveEffect::kClipName;
        // The track finds its target by the name "Root" below the animated object, so it has to
        // match the child made above.
        clip->floatTracks.push_back(
            {"Root", "localPosition.x", AnimationCurve::Linear(0.f, -20.f, 0.5f, 0.f)});
        clip->events = {{0.f, "cbAnim_RewindFinish", {}}, {0.5f, "cbAnim_Finish", {}}};
        anim = go->AddComponent<Animation>();
        anim->playAutomatically = false;
        anim->AddClip(clip);
        effect = go->AddComponent<SceneMoveEffect>();
        effect->m_goRoot = root;
        effect->setUp();
    }
    void TearDown() override { Engine::Reset(); }
    // A step of 1/16 s is exact in binary: eight frames make up the clip's 0.5 s without rounding
    // drift, and 20 frames run well past its end.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(0.0625);
    }
    Animation* anim = nullptr;
    SceneMoveEffect* effect = nullptr;
};

}  // namespace

TEST_F(SceneMoveEffectTest, ForwardPlayCallsBackOnceAndStaysCovering) {
    EXPECT_FALSE(effect->m_goRoot->activeSelf());
    int calls = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Play, [&] { ++calls; });
    EXPECT_TRUE(effect->IsEnable());
    EXPECT_TRUE(effect->m_goRoot->activeSelf());
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effect->IsEnable());
    EXPECT_TRUE(effect->m_goRoot->activeSelf());  // covered until the scene goes
    EXPECT_FLOAT_EQ(effect->m_goRoot->transform()->localPosition().x, 0.f);
}

TEST_F(SceneMoveEffectTest, BackwardPlayCallsBackOnceAndHides) {
    int calls = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Rewind, [&] { ++calls; });
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effect->IsEnable());
    EXPECT_FALSE(effect->m_goRoot->activeSelf());
    EXPECT_EQ(effect->PLAY_TYPE(), SceneMoveEffect::PlayType::Rewind);
}

TEST_F(SceneMoveEffectTest, SetUpDuringAPlayForgetsTheCallback) {
    int calls = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Play, [&] { ++calls; });
    // Two frames are 0.125 s, a quarter of the clip, so the play is still under way when setUp
    // interrupts it.
    Frames(2);
    effect->setUp();
    Frames(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneMoveEffectTest, ACallbackThatStartsTheNextPlayKeepsItPlaying) {
    int uncovered = 0;
    // The inner setPlay runs while the first play is still finishing. Any state the effect cleared
    // after calling back would wipe out the rewind just started, and uncovered would stay 0.
    effect->setPlay(SceneMoveEffect::PlayType::Play,
                    [&] { effect->setPlay(SceneMoveEffect::PlayType::Rewind, [&] { ++uncovered; }); });
    Frames(40);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(effect->IsEnable());
    EXPECT_FALSE(effect->m_goRoot->activeSelf());
}

TEST_F(SceneMoveEffectTest, WithoutItsClipTheTransitionEndsAtOnce) {
    anim->Stop();
    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<Animation>()->playAutomatically = false;
    auto* e = bare->AddComponent<SceneMoveEffect>();
    int calls = 0;
    // No frame is run after this, so the callback has to come from within setPlay; with no clip
    // there is no event to wait for.
    e->setPlay(SceneMoveEffect::PlayType::Rewind, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e->IsEnable());
}
