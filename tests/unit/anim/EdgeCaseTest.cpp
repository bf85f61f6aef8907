// Clips, tweens and particles at the edges of their timing, where each of
// these once went wrong.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    Counter() {
        ExposeMessage("Begin", &Counter::Begin);
        ExposeMessage("End", &Counter::End);
    }
    void Begin() { ++begins; }
    void End() {
        ++ends;
        if (restartOnEnd) {
            auto* a = GetComponent<Animation>();
            a->Stop();
            a->Play("c");
        }
    }
    int begins = 0, ends = 0;
    bool restartOnEnd = false;
};

class EdgeTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, double s) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(s);
    }
    // A one-second clip with events at both ends.
    Animation* MakeClip(WrapMode wrap, Counter** counter) {
        GameObject* go = GameObject::Create("clip");
        *counter = go->AddComponent<Counter>();
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = false;
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "c";
        clip->wrapMode = wrap;
        clip->SetLength(1.f);
        clip->events = {{0.f, "Begin", {}}, {1.f, "End", {}}};
        a->AddClip(clip);
        return a;
    }
};

}  // namespace

TEST_F(EdgeTest, ALoopLandingExactlyOnItsEndStillStartsEachRound) {
    Counter* c = nullptr;
    Animation* a = MakeClip(WrapMode::Loop, &c);
    a->Play("c");
    Frames(12, 0.25);  // three rounds, each ending exactly on a frame
    EXPECT_EQ(c->ends, 3);
    EXPECT_EQ(c->begins, 4);  // the first start and one for each new round
}

TEST_F(EdgeTest, AClipRestartedFromItsLastEventKeepsPlaying) {
    Counter* c = nullptr;
    Animation* a = MakeClip(WrapMode::Once, &c);
    c->restartOnEnd = true;
    a->Play("c");
    Frames(4, 0.25);
    EXPECT_EQ(c->ends, 1);
    EXPECT_TRUE(a->IsPlaying("c"));
}

TEST_F(EdgeTest, TurningOneAxisPastAQuarterReadsBackWhatWasWritten) {
    GameObject* go = GameObject::Create("flip");
    const auto* setX = AnimationProperties::FindFloat("localEulerAngles.x");
    ASSERT_NE(setX, nullptr);
    for (float x : {45.f, 100.f, 135.f, 180.f}) {
        (*setX)(*go, x);
        EXPECT_FLOAT_EQ(go->transform()->localEulerAngles().x, x);
    }
}

TEST_F(EdgeTest, AFrameOfNoTimeDoesNotFinishATween) {
    GameObject* go = GameObject::Create("t");
    auto* tw = go->AddComponent<TweenPosition>();
    tw->from = {0, 0, 0};
    tw->to = {1, 0, 0};
    tw->duration = 1.f;
    tw->delay = 0.5f;
    int finished = 0;
    tw->onFinished = [&] { ++finished; };
    tw->PlayForward();
    Frames(2, 0.25);  // the delay is used up exactly
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tw->enabled());
    Time::SetTimeScale(0.f);
    tw->PlayForward();
    Frames(3, 0.25);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(tw->enabled());
}

TEST_F(EdgeTest, ParticleTimingEdges) {
    // Bursts given after the system woke up and started.
    auto* a = GameObject::Create("a")->AddComponent<ParticleSystem>();
    a->rateOverTime = 0.f;
    a->bursts.push_back({0.f, 5});
    a->Simulate(0.1f);
    EXPECT_EQ(a->particleCount(), 5);

    // A looping cycle of no length does not hang.
    auto* b = GameObject::Create("b")->AddComponent<ParticleSystem>();
    b->looping = true;
    b->duration = 0.f;
    b->rateOverTime = 10.f;
    b->Simulate(0.1f);
    EXPECT_TRUE(b->IsPlaying());

    // The delay used up exactly: the burst at the cycle's start comes now.
    GameObject* cgo = GameObject::Create("c");
    cgo->SetActive(false);
    auto* c = cgo->AddComponent<ParticleSystem>();
    c->rateOverTime = 0.f;
    c->startDelay = 0.5f;
    c->bursts = {{0.f, 3}};
    cgo->SetActive(true);
    c->Simulate(0.25f);
    c->Simulate(0.25f);
    EXPECT_EQ(c->particleCount(), 3);

    // A copy of a playing system starts its own cycle.
    GameObject* dgo = GameObject::Create("d");
    dgo->SetActive(false);
    auto* d = dgo->AddComponent<ParticleSystem>();
    d->rateOverTime = 0.f;
    d->duration = 2.f;
    d->startLifetimeMin = d->startLifetimeMax = 5.f;
    d->bursts = {{0.f, 7}};
    dgo->SetActive(true);
    d->Simulate(0.5f);
    auto* copy = Instantiate(dgo)->GetComponent<ParticleSystem>();
    EXPECT_EQ(copy->particleCount(), 0);
    copy->Simulate(0.1f);
    EXPECT_EQ(copy->particleCount(), 7);
    EXPECT_EQ(d->particleCount(), 7);
}
