/*
 * Drives whole engine frames through the core fixture and checks three things: how game time
 * becomes fixed steps, how the random generator repeats from a seed, and how queued pointer and
 * key events become touches. The input tests queue events first and run frames afterwards, because
 * a queued event shows in the touch, mouse and key state only once a frame has run. Phases move on
 * frame by frame, so the number of frames between two expectations is part of what is tested.
 */
#include "CoreFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
class StepCounter : public Behaviour {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
    auto* c = GameObject::Create("c")->AddComponent<StepCounter>();
    // Fifty steps in a second means a fixed step of 0.02 s, so some of the 60 frames run no step
    // at all.
    Frames(60);  // one second at 60 frames a second
    EXPECT_EQ(c->fixed, 50);
    Time::SetTimeScale(0.f);
    Frames(30);
    EXPECT_EQ(c->fixed, 50);
    // Sixty frames at half speed are half a second of game time, 25 steps on top of the 50 that
    // the pause left unchanged.
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_EQ(c->fixed, 75);
    Time::SetTimeScale(1.f);
    // A long stall is counted as at most a third of a second, and 8 steps at most per frame.
    Engine::Frame(5.0);
    // A third of a second would hold 16 steps of 0.02 s, so here the cap on steps is what limits
    // the frame.
    EXPECT_EQ(Engine::fixedStepsLastFrame(), 8);
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3.f, 1e-6f);
    // Only the scaled delta is clamped; the unscaled one still reports the whole stall.
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.f, 1e-6f);
}

TEST(RandomTest, SeededRangesAreRepeatableAndInBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(Random::Range(0, 4));
    // The same seed must start the same sequence again, whatever was drawn in between.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(0, 4), first[static_cast<size_t>(i)]);
    bool seen[4] = {};
    for (int v : first) {
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);  // the upper bound is excluded
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(Random::Range(5, 5), 5);  // empty range
    // With the upper bound excluded, -3 is the only whole number left in the range.
    EXPECT_EQ(Random::Range(-3, -2), -3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        // The float range may return its upper bound, unlike the integer one above.
        ASSERT_LE(f, 1.f);
    }
}

TEST_F(CoreTest, TouchPhasesAcrossFrames) {
    Input::QueuePointer({PointerEvent::Kind::Down, 0, {100, 200}});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // No event is queued for this frame: a touch that is merely held turns from Began to
    // Stationary, and the button-down edge is over.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::QueuePointer({PointerEvent::Kind::Move, 0, {110, 230}});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the place in the frame before: 110 - 100 and 230 - 200.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 30));
    Input::QueuePointer({PointerEvent::Kind::Up, 0, {110, 230}});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays listed for the one frame that reports its end and is gone in the next.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(CoreTest, PressAndReleaseInOneFrameIsStillATap) {
    Input::QueuePointer({PointerEvent::Kind::Down, 3, {1, 1}});
    Input::QueuePointer({PointerEvent::Kind::Up, 3, {1, 1}});
    // Both events are waiting when the frame starts; the release is held over to the next frame so
    // that game code sees a Began before the Ended.
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// A quick flick whose press, moves and release all arrive before one frame:
// the press keeps where the finger came down, so the drag is not lost.
TEST_F(CoreTest, ADragWithinOneFramePressesWhereItBeganAndEndsWhereItWent) {
    Input::QueuePointer({PointerEvent::Kind::Down, 2, {100, 100}});
    Input::QueuePointer({PointerEvent::Kind::Move, 2, {150, 100}});
    Input::QueuePointer({PointerEvent::Kind::Move, 2, {300, 100}});
    Input::QueuePointer({PointerEvent::Kind::Up, 2, {300, 100}});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 100));
    // The moves that came after the press are reported together with the release: 300 - 100 = 200
    // along x.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(200, 0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(CoreTest, SpaceTapsTheCentreOfTheScreen) {
    Input::SetScreenSize(1080, 1920);
    Input::QueueKey(KeyCode::Space, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Half of 1080 by 1920, the size set above.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 960));
    Frames(1);
    // The touch made by the key lasts one tap and ends by itself, although no key release was
    // queued.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));  // still held
}

TEST_F(CoreTest, QuickReleasesAndPressesWithinAFrameKeepWhatTheFingerDidLast) {
    // Down, up and down again: the finger is still down.
    Input::QueuePointer({PointerEvent::Kind::Down, 1, {5, 5}});
    Input::QueuePointer({PointerEvent::Kind::Up, 1, {5, 5}});
    Input::QueuePointer({PointerEvent::Kind::Down, 1, {6, 6}});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Two frames without events: had the release in the middle been kept for later, the touch
    // would have ended by now.
    Frames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A cancelled touch pressed again in the next frame begins anew.
    Input::QueuePointer({PointerEvent::Kind::Cancel, 1, {6, 6}});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::QueuePointer({PointerEvent::Kind::Down, 1, {7, 7}});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(CoreTest, AMousePressDuringAKeyTapKeepsTheButtonHeld) {
    Input::QueueKey(KeyCode::Space, true);
    Input::QueuePointer({PointerEvent::Kind::Down, 0, {100, 100}});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Long enough for the key's own tap to have begun and ended, leaving the mouse press as the
    // one touch, at its own place and not at the centre.
    Frames(2);
    EXPECT_TRUE(Input::GetMouseButton(0));  // the key's release does not lift the mouse
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 100));
}
