#pragma once
#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

// Writes the clocks that Time reports. The main loop drives them through this,
// and tests use it to put the clocks exactly where a case needs them.
class TimeControl {
public:
    static void SetDeltaTime(float seconds) { Time::s_deltaTime = seconds; }
    static void SetUnscaledDeltaTime(float seconds) { Time::s_unscaledDeltaTime = seconds; }
    static void SetFixedDeltaTime(float seconds) { Time::s_fixedDeltaTime = seconds; }
    static void SetTime(double seconds) { Time::s_time = seconds; }
    static void SetRealtime(double seconds) { Time::s_realtime = seconds; }
    static void SetFixedTime(double seconds) { Time::s_fixedTime = seconds; }
    static void AdvanceRealtime(double seconds) { Time::s_realtime += seconds; }
    static void SetFrameCount(int64_t frames) { Time::s_frameCount = frames; }
    static void SetInFixedStep(bool inFixedStep) { Time::s_inFixedStep = inFixedStep; }
    static void SetMaximumDeltaTime(float seconds) { Time::s_maximumDeltaTime = seconds; }

    // Back to the state at start-up (time scale 1, 0.02 s fixed step).
    static void Reset() {
        Time::s_deltaTime = 0.f;
        Time::s_unscaledDeltaTime = 0.f;
        Time::s_fixedDeltaTime = 0.02f;
        Time::s_time = 0.0;
        Time::s_fixedTime = 0.0;
        Time::s_realtime = 0.0;
        Time::s_timeScale = 1.f;
        Time::s_frameCount = 0;
        Time::s_inFixedStep = false;
        Time::s_maximumDeltaTime = 1.f / 3.f;
    }
};

}  // namespace engine
