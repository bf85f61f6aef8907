/*
 * Plays the ring and, if asked, the line, then closes itself through coClose after two seconds.
 */
#include "game/toolkit/EffectPerfectJump.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"

void EffectPerfectJump::PlayEffect(engine::Vector3 m_pos, bool m_isLine) {
    isInit = true;
    transform()->SetPosition(m_pos);
    if (ptc_main)
        PlayWithChildren(ptc_main);
    if (m_isLine && ptc_line)
        PlayWithChildren(ptc_line);
    StartRoutine(coClose());
}

engine::Routine EffectPerfectJump::coClose() {
    co_await engine::Seconds(2.f);
    CloseEffect();
}

void EffectPerfectJump::CloseEffect() {
    isInit = false;
    if (ptc_main)
        StopWithChildren(ptc_main);
    // Stopped whether or not this play used the line, so CloseEffect needs no memory of how it was
    // started.
    if (ptc_line)
        StopWithChildren(ptc_line);
}
