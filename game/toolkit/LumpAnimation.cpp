/*
 * Turns frame time into single steps of the sprite's frame. While playing, Update spends time on
 * the start delay first, then on the pause between passes, and otherwise banks it in timer until
 * more than one frame is due. The step sends the frame event before it wraps or turns, and the end
 * of a pass sets the pause and, without looping, clears isPlay.
 */
#include "game/toolkit/LumpAnimation.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

void RegisterClipProperties() {
    // A static local is initialised once, so the first instance registers the property and later
    // constructors skip it.
    static const bool registered = [] {
        engine::AnimationProperties::RegisterFloat("LumpAnimation.isPlay",
                                                   [](engine::GameObject& go, float v) {
                                                       auto* la = go.GetComponent<LumpAnimation>();
                                                       if (!la)
                                                           return false;
                                                       la->isPlay = v >= 0.5f;
                                                       return true;
                                                   });
        return true;
    }();
    (void)registered;
}

}  // namespace

LumpAnimation::LumpAnimation() {
    RegisterClipProperties();
}

// The delay is left alone, so one still pending runs out before the first step.
void LumpAnimation::PlayOnce() {
    isLoop = false;
    isPlay = true;
    turm = 0.f;
    timer = 0.f;
}

void LumpAnimation::Update() {
    if (!isPlay)
        return;
    const float dt = engine::Time::deltaTime();
    if (delay > 0.f) {
        delay -= dt;
        return;
    }
    // The pause between passes holds the frame without banking progress.
    if (turm > 0.f)
        turm -= dt;
    else
        timer += dt * frameLate;
    if (timer <= 1.f)
        return;
    timer -= 1.f;
    if (isPingpong)
        StepPingpong();
    else
        StepForward();
}

void LumpAnimation::StepForward() {
    frame += 1;
    SendFrameEvent();
    if (frame > frameEnd) {
        frame = frameStart;
        turm = loopTurm;
        if (!isLoop)
            isPlay = false;
    }
}

void LumpAnimation::StepPingpong() {
    frame += reverce ? -1 : 1;
    SendFrameEvent();
    // With frames 0 to 2 the steps show 1, 2, 2, 1, 0, 0; only the turn at the start ends a pass.
    if (frame > frameEnd) {
        frame = frameEnd;
        reverce = true;
    } else if (frame < frameStart) {
        frame = frameStart;
        reverce = false;
        turm = loopTurm;
        if (!isLoop)
            isPlay = false;
    }
}

void LumpAnimation::SendFrameEvent() {
    if (!isAddEvent.empty() && frame == isAddEventFrame)
        gameObject()->SendMessage(isAddEvent);
}
