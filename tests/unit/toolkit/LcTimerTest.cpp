#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/core/TimeControl.h"
#include "game/toolkit/LcTimer.h"

namespace {

// An owner with a finish callback, as the run controller and the main manager have.
struct Owner {
    int finished = 0;
    std::function<void()> onFinish;
    void cbFinish() {
        ++finished;
        if (onFinish)
            onFinish();
    }
};

class LcTimerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::TimeControl::Reset(); }
    void TearDown() override { engine::TimeControl::Reset(); }

    // One frame of scaled time.
    static void Frame(LcTimer& timer, float seconds) {
        engine::TimeControl::SetDeltaTime(seconds);
        timer.Update();
    }
    // Real time passes, then the owner's fixed step advances the timer.
    static void RealStep(LcTimer& timer, double seconds) {
        engine::TimeControl::AdvanceRealtime(seconds);
        timer.FixedUpdate();
    }

    Owner owner;
    LcTimer timer;

    void Subscribe() { timer._EventFinish.Subscribe(&owner, &Owner::cbFinish); }
};

}  // namespace

TEST_F(LcTimerTest, ZeroSetTimeNeverStartsNorFinishes) {
    Subscribe();
    timer.Play();
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_TRUE(timer._pause());

    // A running timer whose period is taken away by ResetPlay(0) keeps running,
    // counts, and never finishes.
    timer.Set(1.f);
    timer.Play(true, 0);
    Frame(timer, 1.2f);
    ASSERT_EQ(timer.loopcount(), 1);
    timer.ResetPlay(0.f);
    EXPECT_TRUE(timer.IsPlaying());
    EXPECT_EQ(timer.elapsed(), 0.f);
    EXPECT_EQ(timer.loopcount(), 0);
    EXPECT_EQ(timer.settime(), 0.f);
    Frame(timer, 5.f);
    EXPECT_FLOAT_EQ(timer.elapsed(), 5.f);
    EXPECT_EQ(owner.finished, 1);

    // ...and a stopped one stays stopped.
    LcTimer stopped(2.f);
    stopped.ResetPlay(0.f);
    EXPECT_FALSE(stopped.IsPlaying());
}

TEST_F(LcTimerTest, OneShotStopsBeforeItsHandlersAndKeepsTheOverrun) {
    Subscribe();
    bool playingInHandler = true;
    owner.onFinish = [&] { playingInHandler = timer.IsPlaying(); };
    timer.Set(1.f);
    timer.Play(false, 0);

    Frame(timer, 0.4f);
    Frame(timer, 0.4f);
    EXPECT_EQ(owner.finished, 0);
    EXPECT_TRUE(timer.IsPlaying());
    Frame(timer, 0.4f);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_FALSE(playingInHandler);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.remain(), 0.f);
    EXPECT_NEAR(timer.elapsed(), 1.2f, 1e-5f);
    EXPECT_NEAR(timer.ReverseElapsed(), -0.2f, 1e-5f);

    // Stopped, it neither counts nor finishes again.
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_NEAR(timer.elapsed(), 1.2f, 1e-5f);
}

TEST_F(LcTimerTest, HandlerThatPlaysRestartsTheTimer) {
    Subscribe();
    owner.onFinish = [&] { timer.Play(); };
    timer.Set(1.f);
    timer.Play();
    Frame(timer, 1.5f);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_TRUE(timer.IsPlaying());
    EXPECT_EQ(timer.elapsed(), 0.f);
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 2);
}

TEST_F(LcTimerTest, LoopTakesOffOnePeriodPerAdvance) {
    Subscribe();
    timer.Set(1.f);
    timer.Play(true, 0);
    Frame(timer, 2.5f);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.5f);
    EXPECT_EQ(timer.loopcount(), 1);
    EXPECT_TRUE(timer.IsPlaying());

    Frame(timer, 0.f);
    EXPECT_EQ(owner.finished, 2);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f);
    EXPECT_EQ(timer.loopcount(), 2);

    Frame(timer, 0.f);
    EXPECT_EQ(owner.finished, 2);
}

TEST_F(LcTimerTest, LimitedLoopClearsItselfAfterTheLastPeriod) {
    Subscribe();
    timer.Set(1.f);
    timer.Play(true, 3);
    for (int i = 0; i < 2; ++i)
        Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 2);
    EXPECT_TRUE(timer.IsPlaying());
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 3);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.settime(), 0.f);
    EXPECT_EQ(timer.loopcount(), 0);

    timer.Play(true, 3);
    EXPECT_FALSE(timer.IsPlaying());

    // Cleared means not looping either: started by Pause(false), which leaves
    // the loop flag alone, it finishes once and stops.
    timer.Set(1.f);
    timer.Pause(false);
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 4);
    EXPECT_FALSE(timer.IsPlaying());
    // The subscription survived the clear, as the owner expects.
    EXPECT_EQ(timer._EventFinish.Count(), 1u);
}

TEST_F(LcTimerTest, LimitIsReadAgainAfterTheHandlers) {
    Subscribe();
    owner.onFinish = [&] {
        // On the last of three periods the owner asks for five in all; the
        // loop count is kept, so two more periods follow.
        if (owner.finished == 3)
            timer.Play(true, 5);
    };
    timer.Set(1.f);
    timer.Play(true, 3);
    for (int i = 0; i < 4; ++i)
        Frame(timer, 1.f);
    EXPECT_TRUE(timer.IsPlaying());
    EXPECT_EQ(timer.loopcount(), 4);
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 5);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.settime(), 0.f);
}

TEST_F(LcTimerTest, PlayKeepsTheLoopCount) {
    Subscribe();
    timer.Set(1.f);
    timer.Play(true, 3);
    Frame(timer, 1.f);
    Frame(timer, 1.f);
    timer.ResetReady();
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.elapsed(), 0.f);
    EXPECT_EQ(timer.loopcount(), 2);
    EXPECT_EQ(timer.settime(), 1.f);

    timer.Play(true, 3);
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 3);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.settime(), 0.f);
}

TEST_F(LcTimerTest, ElapsedAndSetTimeAdjustments) {
    Subscribe();
    timer.Set(1.f);
    timer.Play();
    Frame(timer, 0.3f);
    timer.DecreaseElapsed(1.f);
    EXPECT_EQ(timer.elapsed(), 0.f);
    Frame(timer, 0.8f);
    timer.DecreaseElapsed(0.3f);
    EXPECT_NEAR(timer.elapsed(), 0.5f, 1e-6f);

    // Lengthening a running period moves its end.
    timer.AddSetTime(1.f);
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 0);
    Frame(timer, 0.6f);
    EXPECT_EQ(owner.finished, 1);

    // A finished one-shot stays finished when lengthened.
    timer.AddSetTime(5.f);
    Frame(timer, 1.f);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(owner.finished, 1);
    EXPECT_NEAR(timer.remain(), 4.9f, 1e-5f);
}

TEST_F(LcTimerTest, PauseHoldsAndResumes) {
    timer.Set(2.f);
    timer.Play();
    Frame(timer, 0.5f);
    timer.Pause(true);
    EXPECT_TRUE(timer._pause());
    Frame(timer, 1.f);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f);
    timer.Pause(false);
    Frame(timer, 0.5f);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.f);

    // Pause(false) starts a timer that was never played, from where it stands.
    Owner other;
    LcTimer fresh(1.f);
    fresh._EventFinish.Subscribe(&other, &Owner::cbFinish);
    fresh.Ready();
    Frame(fresh, 0.f);
    EXPECT_EQ(other.finished, 0);
    fresh.Pause(false);
    Frame(fresh, 0.f);
    EXPECT_EQ(other.finished, 1);
}

TEST_F(LcTimerTest, FixedUpdateCountsRealTimeSinceTheMark) {
    Subscribe();
    engine::TimeControl::SetRealtime(10.0);
    timer.Set(1.f);
    timer.Play();
    engine::Time::SetTimeScale(0.f);
    engine::TimeControl::SetDeltaTime(0.f);

    RealStep(timer, 0.4);
    EXPECT_NEAR(timer.elapsed(), 0.4f, 1e-5f);
    // Steps the owner skipped still count once it calls again.
    RealStep(timer, 0.5);
    engine::TimeControl::AdvanceRealtime(0.5);
    EXPECT_EQ(owner.finished, 0);
    timer.FixedUpdate();
    EXPECT_EQ(owner.finished, 1);
    EXPECT_NEAR(timer.elapsed(), 1.4f, 1e-5f);

    // A pause takes the mark, so real time spent paused is not counted.
    timer.Set(1.f);
    timer.Play();
    RealStep(timer, 0.5);
    timer.Pause(true);
    RealStep(timer, 3.0);
    timer.Pause(false);
    RealStep(timer, 0.25);
    EXPECT_NEAR(timer.elapsed(), 0.75f, 1e-5f);
    EXPECT_EQ(owner.finished, 1);

    // Scaled frame time is another clock: Update ignores real time.
    LcTimer scaled(1.f);
    scaled.Play();
    engine::TimeControl::AdvanceRealtime(5.0);
    Frame(scaled, 0.25f);
    EXPECT_FLOAT_EQ(scaled.elapsed(), 0.25f);
}

TEST_F(LcTimerTest, ConstructorsLeaveTheMarkAtZero) {
    engine::TimeControl::SetRealtime(5.0);
    LcTimer running(10.f, true);
    ASSERT_TRUE(running.IsPlaying());
    running.FixedUpdate();
    EXPECT_FLOAT_EQ(running.elapsed(), 5.f);

    LcTimer looping(2.f, true, true);
    Owner other;
    looping._EventFinish.Subscribe(&other, &Owner::cbFinish);
    looping.FixedUpdate();
    EXPECT_EQ(other.finished, 1);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_FLOAT_EQ(looping.elapsed(), 3.f);

    LcTimer idle(3.f);
    EXPECT_FALSE(idle.IsPlaying());
    EXPECT_EQ(idle.settime(), 3.f);
    EXPECT_FALSE(LcTimer().IsPlaying());
    EXPECT_EQ(LcTimer().settime(), 0.f);
}

TEST_F(LcTimerTest, SetResetAndInitializeTakeTheMark) {
    engine::TimeControl::SetRealtime(7.0);
    timer.Set(4.f, true);
    RealStep(timer, 0.0);  // not running: nothing counted
    timer.Pause(false);    // takes the mark again
    RealStep(timer, 1.0);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.f);

    timer.Set(8.f);  // the period only
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.f);
    timer.Set(8.f, true);
    EXPECT_EQ(timer.elapsed(), 0.f);
    RealStep(timer, 0.5);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.5f);

    Subscribe();
    engine::TimeControl::AdvanceRealtime(3.0);
    timer.Initialize();
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.settime(), 0.f);
    EXPECT_EQ(timer.elapsed(), 0.f);
    // Initialize took the mark: a timer restarted by Pause(false) counts from here.
    timer.Set(1.f);
    timer.Pause(false);
    RealStep(timer, 1.0);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.f);
}

TEST_F(LcTimerTest, ResetPlayStartsAnUnlimitedPeriodAndKeepsTheLoopFlag) {
    Subscribe();
    timer.Set(1.f);
    timer.Play(true, 2);
    Frame(timer, 1.f);
    timer.ResetPlay(1.f);
    EXPECT_EQ(timer.loopcount(), 0);
    for (int i = 0; i < 4; ++i)
        Frame(timer, 1.f);
    // Still looping, and the limit of 2 is gone.
    EXPECT_EQ(owner.finished, 5);
    EXPECT_TRUE(timer.IsPlaying());
}

TEST_F(LcTimerTest, NormalisedReadings) {
    timer.Set(4.f);
    timer.Play();
    Frame(timer, 1.f);
    EXPECT_FLOAT_EQ(timer.ReverseElapsedNormal(), 0.25f);
    EXPECT_FLOAT_EQ(timer.ElapsedNormal(), 0.75f);
    EXPECT_FLOAT_EQ(timer.ReverseElapsedNormal(2.f), 0.5f);
    EXPECT_FLOAT_EQ(timer.ElapsedNormal(2.f), 0.5f);
    EXPECT_FLOAT_EQ(timer.remain(), 3.f);
    EXPECT_TRUE(timer.IsProgress(2.9f));
    EXPECT_FALSE(timer.IsProgress(3.f));
}

// The run controller unsubscribes and subscribes again each time it enters
// play; a fresh handler for the same object and operation must find the old one.
TEST_F(LcTimerTest, ResubscribingTheSameOperationKeepsOneHandler) {
    Owner other;
    timer._EventFinish.Subscribe(&other, &Owner::cbFinish);
    for (int run = 0; run < 3; ++run) {
        timer._EventFinish.Unsubscribe(&owner, &Owner::cbFinish);
        Subscribe();
        timer.Set(1.f);
        timer.Play(false, 0);
        Frame(timer, 1.f);
    }
    EXPECT_EQ(owner.finished, 3);
    EXPECT_EQ(other.finished, 3);
    timer._EventFinish.Unsubscribe(&owner, &Owner::cbFinish);
    timer.Play();
    Frame(timer, 1.f);
    EXPECT_EQ(owner.finished, 3);
    EXPECT_EQ(other.finished, 4);
}

TEST_F(LcTimerTest, AnOwnersClockSetsTheElapsedTimeWhileRunning) {
    Subscribe();
    timer.Set(10.f);
    // Stopped, the owner's clock changes nothing.
    timer.UpdateElapsed(4.f);
    EXPECT_EQ(timer.elapsed(), 0.f);

    timer.Play(false, 0);
    timer.UpdateElapsed(4.f);
    EXPECT_FLOAT_EQ(timer.remain(), 6.f);
    // A clock that went back counts back, never below nothing.
    timer.UpdateElapsed(1.f);
    EXPECT_FLOAT_EQ(timer.elapsed(), 1.f);
    timer.UpdateElapsed(-3.f);
    EXPECT_EQ(timer.elapsed(), 0.f);
    EXPECT_EQ(owner.finished, 0);
    // A clock far ahead finishes the period at once, however few frames passed.
    timer.UpdateElapsed(1800.f);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.remain(), 0.f);
}
