/*
 * Turns named messages from an animation clip into particles, sound, vibration or a static event.
 * The constructor binds each name to its method, so renaming one there means changing the clips
 * that send it. The two move messages carry no data and reach whatever has connected to the shared
 * hooks.
 */
#include "game/toolkit/AnimationEventTrigger.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/device/Device.h"
#include "game/profile/Account.h"
#include "game/toolkit/SoundMgr.h"

AnimationEventTrigger::AnimationEventTrigger() {
    ExposeMessage("PlayParticle", &AnimationEventTrigger::PlayParticle);
    ExposeMessage("PlayParticleEvent", &AnimationEventTrigger::PlayParticleEvent);
    ExposeMessage("PlayVibration", &AnimationEventTrigger::PlayVibration);
    ExposeMessage("MoveScreen", &AnimationEventTrigger::MoveScreen);
    ExposeMessage("MoveScreenFinish", &AnimationEventTrigger::MoveScreenFinish);
    ExposeMessage("PlaySound", &AnimationEventTrigger::PlaySound);
}

engine::Event<>& AnimationEventTrigger::MoveScreenHook() {
    // One event shared by all triggers and made on the first call, so a listener can connect
    // without holding a trigger.
    static engine::Event<> hook;
    return hook;
}

engine::Event<>& AnimationEventTrigger::MoveScreenFinishHook() {
    static engine::Event<> hook;
    return hook;
}

void AnimationEventTrigger::PlayParticle(int m_idx) {
    // An event that names a missing slot is a content slip; it plays nothing.
    if (m_idx < 0 || static_cast<size_t>(m_idx) >= particles.size())
        return;
    // A slot inside the range can still be empty, hence this second check.
    if (engine::ParticleSystem* ps = particles[static_cast<size_t>(m_idx)].get())
        ps->Play();
}

void AnimationEventTrigger::PlayParticleEvent() {
    PlayParticle(0);
}

void AnimationEventTrigger::PlayVibration() {
    if (Account::Instance()->IsVibes())
        engine::Device::Get().Vibrate(kVibrationMs);
}

void AnimationEventTrigger::MoveScreen() {
    MoveScreenHook().Invoke();
}

void AnimationEventTrigger::MoveScreenFinish() {
    MoveScreenFinishHook().Invoke();
}

void AnimationEventTrigger::PlaySound(int m_idx) {
    // With three clips, 0 to 2 play and -1 or 3 is ignored.
    if (m_idx < 0 || static_cast<size_t>(m_idx) >= clips.size())
        return;
    SoundMgr::Instance()->setPlay_FX(clips[static_cast<size_t>(m_idx)], 1.f);
}
