#pragma once
#include <cstdint>

namespace engine {

// Frame and fixed-step clocks. The main loop advances them; game code reads them.
// During FixedUpdate, deltaTime() reads the fixed step, as engine users expect.
class Time {
public:
    static float deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    // Scaled seconds since start-up (the game clock); in FixedUpdate, the
    // time of the fixed step being run.
    static float time() { return static_cast<float>(s_inFixedStep ? s_fixedTime : s_time); }
    static double timeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    static double fixedTimeAsDouble() { return s_fixedTime; }
    // The frame's game clock, even inside a fixed step (what scaled waits count).
    static double frameTimeAsDouble() { return s_time; }
    // Unscaled seconds since start-up.
    static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static double realtimeSinceStartupAsDouble() { return s_realtime; }
    static float timeScale() { return s_timeScale; }
    // 0 stops fixed steps and scaled routines; negative values are taken as 0.
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.f ? 0.f : scale; }
    static int64_t frameCount() { return s_frameCount; }
    static bool inFixedTimeStep() { return s_inFixedStep; }
    // The longest frame the game clock will count (a stall does not become a leap).
    static float maximumDeltaTime() { return s_maximumDeltaTime; }

private:
    friend class Engine;
    friend class TimeControl;
    static inline float s_deltaTime = 0.f;
    static inline float s_unscaledDeltaTime = 0.f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline double s_time = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline float s_timeScale = 1.f;
    static inline int64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    static inline float s_maximumDeltaTime = 1.f / 3.f;
};

}  // namespace engine
