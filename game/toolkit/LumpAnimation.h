#pragma once
#include <cstdint>
#include <string>

#include "game/toolkit/SpriteAnimation.h"

// Steps a SpriteAnimation's frame through [frameStart, frameEnd] at
// `frameLate` frames a second: forward and around, or there and back
// (ping-pong, the end frames shown for two steps), with a pause of `loopTurm`
// seconds on the first frame after each pass and a one-off start `delay`.
// At most one step per frame, so it slows down rather than skips when the
// game draws fewer frames than it asks for. Reaching `isAddEventFrame`
// sends the operation named `isAddEvent` to every behaviour of this object.
class LumpAnimation : public SpriteAnimation {
public:
    LumpAnimation();

    float frameLate = 60.f;
    float loopTurm = 0.f;
    int32_t frameStart = 0;
    int32_t frameEnd = 0;
    bool isPlay = false;
    std::string isAddEvent;
    int32_t isAddEventFrame = 0;
    bool isLoop = true;
    bool isPingpong = false;
    float turm = 0.f;
    float timer = 0.f;
    float delay = 0.f;
    bool reverce = false;

    void SetFrame(int m_frame) { frame = m_frame; }
    void SetLoop(bool m_loop) { isLoop = m_loop; }
    void SetPingpong(bool m_pp) { isPingpong = m_pp; }
    void SetDelay(float m_delay) { delay = m_delay; }
    // One pass from the current frame (the frame is not rewound).
    void PlayOnce();

    void Update() override;

private:
    void StepForward();
    void StepPingpong();
    void SendFrameEvent();
};
