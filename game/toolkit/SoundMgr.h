#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/ED.h"
#include "game/base/SingletonDontDestroyed.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Every sound of the game, music included, through a handful of reusable
// channels: audio sources on child objects "Sound_FX_1", "Sound_FX_2", ...
// A sound played by type never runs on two channels at once (playing it again
// restarts it), and a channel that stops playing gives its clip up at the
// next frame, so a paused sound is simply gone a frame later.
//
// Lives for the whole process; the scenes that start first call setUp and
// then set VolumeFX from the account.
class SoundMgr : public SingletonDontDestroyed<SoundMgr> {
public:
    static constexpr int kStartChannels = 5;

    void Awake() override;
    void Update() override;

    // Once per process: the first channels, the sounds of the sound table and
    // the account's mute flag. Later calls do nothing.
    void setUp();
    bool IsSetup() const { return isSetup; }

    // Master volume, 0 to 1. Setting it puts every channel at exactly that
    // volume, dropping whatever factor a sound was started with.
    float VolumeFX() const { return m_fVolumeFX; }
    void VolumeFX(float value);

    // Plays the type's sound at VolumeFX × _fVolume. Already on a channel, it
    // restarts there with the settings it was started with.
    void setPlay_FX(ED::SoundType _eType, float _fVolume = 1.f, bool _isLoop = false);
    // Plays a clip that is not in the table (clip events), never looping.
    void setPlay_FX(std::shared_ptr<engine::AudioClip> _clip, float _fVolume);
    // Stops the first channel playing the type: at once, or fading out over
    // _isFade seconds of game time.
    void setStop_FX(ED::SoundType _eType, float _isFade = 0.f);
    // Pauses the first channel playing the type; false when none plays it.
    // Nothing resumes it: the channel is free again a frame later.
    bool Pause_FX(ED::SoundType _eType);
    bool IsPlay_FX(ED::SoundType _eType) const;
    // Mutes or unmutes every channel that holds a sound.
    void setMute(bool _bIsMute);

    // Reads the sound table and loads "[Sound]/<file>" for each row.
    void setLoad_Sound();
    // Adds _nMaxCount channels and returns the last one.
    engine::AudioSource* setCreateFX(int _nMaxCount);

    // The channels in order of creation, and the loaded clip of a type (null
    // when it did not load).
    std::vector<engine::AudioSource*> Channels() const;
    std::shared_ptr<engine::AudioClip> Clip(ED::SoundType _eType) const;

private:
    // The first effect channel not playing, or a new one.
    engine::AudioSource* idleChannelFX();
    // Plays the clip on the channel at the effects volume, muted as the account says.
    // Starts the pending loops whose files have come.
    void startArrivedLoops();
    void playOn(engine::AudioSource& channel, std::shared_ptr<engine::AudioClip> clip, bool bIsLoop,
                float fVolume);
    engine::Routine SoundStopOfFade(engine::Ref<engine::AudioSource> m_as, float m_fade);
    void setVolumeFXChanged();
    // The type a channel's sound is known by: its clip's name.
    static ED::SoundType TypeOf(const engine::AudioSource& channel);
    static bool AccountMute();

    bool isSetup = false;
    float m_fVolumeFX = 1.f;
    // Loaded at their first play (Clip), so kept by a lookup that reads as const.
    mutable std::map<ED::SoundType, std::shared_ptr<engine::AudioClip>> m_dicFX;
    // Clips whose files were not there yet at the set-up, by the path to load.
    mutable std::map<ED::SoundType, std::string> m_dicLater;
    // Loops asked for while their file was still on its way (the browser's
    // music comes last), by their volume: each starts as soon as it arrives,
    // unless stopped or paused before.
    std::map<ED::SoundType, float> m_pendingLoops;
    std::vector<engine::Ref<engine::AudioSource>> m_listFX;
};
