#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/FramePacer.h"

using engine::FramePacer;

namespace {

// A loop on a clock of its own: each frame works for `work` seconds, the swap
// waits for the next display refresh when there is vsync, and every sleep
// wakes `oversleep` late, as a busy system's scheduler does.
struct Loop {
    double now = 0.0;
    double oversleep = 0.0;
    double vsyncPeriod = 0.0;  // 0: the swap returns at once
    std::vector<double> starts;
    FramePacer pacer{[this] { return now; }, [this](double s) { now += s + oversleep; }};

    void Frame(double work, int target) {
        starts.push_back(now);
        now += work;
        if (vsyncPeriod > 0.0)
            now = std::ceil(now / vsyncPeriod - 1e-9) * vsyncPeriod;
        pacer.EndFrame(target);
    }
    // Frames per second over the frames from `first` on.
    double Rate(size_t first) const {
        return static_cast<double>(starts.size() - 1 - first) / (starts.back() - starts[first]);
    }
};

}  // namespace

TEST(FramePacerTest, HoldsTheTargetRate) {
    struct Case {
        const char* what;
        double work, oversleep, vsync;
        int target;
        double expected;
    };
    const Case cases[] = {
        {"light frames, no vsync", 0.002, 0.0, 0.0, 60, 60.0},
        {"late wake-ups are made up on the grid", 0.004, 0.0015, 0.0, 60, 60.0},
        {"vsync at the target rate", 0.003, 0.0, 1.0 / 60, 60, 60.0},
        {"a fast display is held to the target", 0.003, 0.0, 1.0 / 144, 60, 60.0},
        {"a lower target", 0.003, 0.0, 0.0, 30, 30.0},
        {"frames slower than the target run as fast as they can", 0.025, 0.0, 0.0, 60, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop loop;
        loop.oversleep = c.oversleep;
        loop.vsyncPeriod = c.vsync;
        for (int i = 0; i < 600; ++i)
            loop.Frame(c.work, c.target);
        EXPECT_NEAR(loop.Rate(10), c.expected, c.expected * 0.05);
    }
}

TEST(FramePacerTest, SleepsInsteadOfSpinningAndNeverWhenUncapped) {
    Loop loop;
    for (int i = 0; i < 10; ++i)
        loop.Frame(0.004, 60);
    // One sleep a frame for the rest of the period: the loop does no work while it waits.
    EXPECT_NEAR(loop.pacer.lastSleep(), 1.0 / 60 - 0.004, 1e-9);
    loop.Frame(0.004, 0);
    EXPECT_EQ(loop.pacer.lastSleep(), 0.0);
    // Vsync at the target already waited: nothing is added to the swap.
    Loop synced;
    synced.vsyncPeriod = 1.0 / 60;
    for (int i = 0; i < 10; ++i)
        synced.Frame(0.004, 60);
    EXPECT_LT(synced.pacer.lastSleep(), 1e-6);
}

TEST(FramePacerTest, AStallDoesNotTurnIntoABurst) {
    Loop loop;
    for (int i = 0; i < 30; ++i)
        loop.Frame(0.002, 60);
    loop.Frame(0.5, 60);  // a dragged window, a slow load
    const size_t after = loop.starts.size();
    for (int i = 0; i < 30; ++i)
        loop.Frame(0.002, 60);
    // The frames after the stall keep the period; none is rushed to catch up.
    for (size_t i = after + 1; i < loop.starts.size(); ++i)
        EXPECT_NEAR(loop.starts[i] - loop.starts[i - 1], 1.0 / 60, 1e-6) << "frame " << i;
}
