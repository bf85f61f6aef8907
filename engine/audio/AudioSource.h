#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

// Plays one clip at a time on a mixer channel of its own.
//
// The source keeps its own playback clock, advanced each frame by the real
// (unscaled) frame time, as sound does not slow down with the game: a one-shot
// stops when the clock passes the clip's length, a loop wraps around. So the
// state is the same on a phone, on a desktop and in a headless run on the
// dummy driver; the mixer only follows it.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A different clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_loop; }
    // Takes effect on the pass being played: a loop switched off ends at the clip's end.
    void SetLoop(bool loop);
    // 0 to 1 (clamped); 1 by default.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Silent but still playing and counting time.
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    // Plays the clip when the source is enabled; off by default, since sources
    // are mostly set up in code after they are added.
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // From the beginning, also when already playing or paused. Without a clip,
    // or on an inactive or disabled source, nothing happens.
    void Play();
    // Back to the beginning; the channel is given up.
    void Stop();
    // Holds the position; isPlaying() reads false until UnPause().
    void Pause();
    void UnPause();
    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    // Seconds into the clip.
    float time() const { return m_time; }

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the audio clock's frame step and the listener's changes.
    void AdvanceClock(float seconds);
    void ApplyVolume();
    void ApplyPause(bool listenerPaused);

private:
    // Stops the mixer channel this source holds, if any, and hands it back.
    void ReleaseChannel();
    enum class State { Stopped, Playing, Paused };
    void StartOnMixer();

    std::shared_ptr<AudioClip> m_clip;
    bool m_loop = false;
    float m_volume = 1.f;
    bool m_mute = false;
    bool m_playOnAwake = false;

    State m_state = State::Stopped;
    float m_time = 0.f;
    int m_channel = -1;           // held while playing or paused
    bool m_mixerLooping = false;  // what the mixer was told at the last start
    int64_t m_startFrame = -1;    // the clock starts with the frame after Play
};

}  // namespace engine
