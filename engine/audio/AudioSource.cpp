/*
 * Runs each source as a small state machine with its own clock and mirrors its changes to the
 * mixer. Play takes a channel from AudioSystem and Stop gives it back; in between, AudioSystem
 * calls AdvanceClock each frame, and that clock, not the mixer, decides when a sound ends.
 * m_channel is -1 whenever the source is stopped, and the backend may be null at any point, so
 * state changes come first and mixer calls are optional.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// A copy starts stopped, with the original's settings.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      m_clip(other.m_clip),
      m_loop(other.m_loop),
      m_volume(other.m_volume),
      m_mute(other.m_mute),
      m_playOnAwake(other.m_playOnAwake) {}

// AudioSystem keeps raw pointers to channel holders, so a source must leave that list before it
// dies.
AudioSource::~AudioSource() {
    ReleaseChannel();
}

void AudioSource::ReleaseChannel() {
    if (m_channel < 0)
        return;
    if (AudioBackend* b = AudioSystem::backend())
        b->Stop(m_channel);
    AudioSystem::ReleaseChannel(this, m_channel);
    m_channel = -1;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip)
        return;
    // Stopped while m_clip still holds the old clip: the channel plays from that clip's sample,
    // which may be freed with the last reference.
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.f, 1.f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    ApplyVolume();
}

void AudioSource::Play() {
    if (!m_clip)
        return;
    if (!isActiveAndEnabled() || IsDestroying()) {
        Debug::LogWarning("audio: \"{}\" cannot play \"{}\" while it is disabled or inactive",
                          gameObject() ? gameObject()->name() : "", m_clip->name());
        return;
    }
    // A restart while playing or paused keeps the channel it already has.
    if (m_channel < 0)
        m_channel = AudioSystem::AcquireChannel(this);
    m_state = State::Playing;
    m_time = 0.f;
    m_startFrame = Time::frameCount();
    StartOnMixer();
}

void AudioSource::StartOnMixer() {
    AudioBackend* b = AudioSystem::backend();
    const AudioBackend::Sample* sample = m_clip ? m_clip->sample() : nullptr;
    if (!b || !sample || m_channel < 0)
        return;
    ApplyVolume();  // before the first sample goes out, so nothing blips at the old level
    b->Play(m_channel, *sample, m_loop);
    m_mixerLooping = m_loop;
    // Started and then held at once, so that ApplyPause(false) can later resume it from the
    // beginning.
    if (AudioSystem::paused())
        b->Pause(m_channel);
}

void AudioSource::Stop() {
    m_time = 0.f;
    if (m_state == State::Stopped)
        return;
    m_state = State::Stopped;
    ReleaseChannel();
}

void AudioSource::Pause() {
    if (m_state != State::Playing)
        return;
    m_state = State::Paused;
    if (AudioBackend* b = AudioSystem::backend())
        b->Pause(m_channel);
}

void AudioSource::UnPause() {
    if (m_state != State::Paused)
        return;
    m_state = State::Playing;
    if (AudioSystem::paused())
        return;  // the listener's pause still holds it
    if (AudioBackend* b = AudioSystem::backend())
        b->Resume(m_channel);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::AdvanceClock(float seconds) {
    if (m_state != State::Playing)
        return;
    // The frame that started the sound does not count against it.
    if (Time::frameCount() == m_startFrame)
        return;
    m_time += seconds;
    const float length = m_clip ? m_clip->length() : 0.f;
    if (m_time < length)
        return;
    // Also ends a loop switched off mid-pass: Stop silences the channel although the mixer was
    // told to repeat.
    if (!m_loop) {
        Stop();
        return;
    }
    // Keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5 s. A zero length would make fmod
    // return NaN.
    m_time = length > 0.f ? std::fmod(m_time, length) : 0.f;
    // Looping was switched on during a single pass: the mixer would end here.
    if (!m_mixerLooping)
        StartOnMixer();
}

void AudioSource::ApplyVolume() {
    if (m_channel < 0)
        return;
    // Mute leaves m_volume alone, so unmuting restores it. A source at 0.5 under a master of 0.5
    // plays at 0.25.
    if (AudioBackend* b = AudioSystem::backend())
        b->SetVolume(m_channel, m_mute ? 0.f : m_volume * AudioSystem::masterVolume());
}

// Sources paused on their own are skipped, so lifting the listener's pause does not resume them.
void AudioSource::ApplyPause(bool listenerPaused) {
    if (m_state != State::Playing || m_channel < 0)
        return;
    AudioBackend* b = AudioSystem::backend();
    if (!b)
        return;
    if (listenerPaused)
        b->Pause(m_channel);
    else
        b->Resume(m_channel);
}

}  // namespace engine
