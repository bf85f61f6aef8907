/*
 * Steps a fraction from 0 to 1 by frame time and hands out the blended value.
 */
#include "game/toolkit/CutoffWipe.h"

#include <algorithm>

#include "engine/core/Time.h"

engine::Routine CutoffWipe(float start, float end, float seconds, std::function<void(float)> apply) {
    float t = 0.f;
    while (t < 1.f) {
        // The clamp makes the last pass use exactly 1, which also ends the loop.
        t = seconds > 0.f ? std::min(t + engine::Time::deltaTime() / seconds, 1.f) : 1.f;
        apply(start + t * (end - start));
        co_await engine::NextFrame();
    }
}
