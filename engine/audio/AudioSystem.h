#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;

// The mixer as the audio components share it: the backend, its channels, and
// the clock that advances the sources that hold one. Game code uses
// AudioSource, AudioClip and AudioListener; this is for them and for the
// platform start-up.
class AudioSystem {
public:
    // The backend, opened on first use: the one set, else one made by the
    // platform's factory.
    // Null when it could not open: that is logged once, and sources go on
    // keeping their states in silence.
    static AudioBackend* backend();
    // Bumps whenever the backend is replaced; a clip decoded by an earlier one stays silent.
    static uint64_t backendGeneration();
    // Replaces the backend (tests; other platforms). Stops every source first.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // How the platform makes its backend, registered at start-up; used on
    // first use and again after SetBackend(nullptr). Without one, sources keep
    // their states in silence.
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;
    static void SetBackendFactory(BackendFactory factory);
    // Channels in use right now (playing or paused sources).
    static int channelsInUse();

    // For AudioSource: a channel while it plays, and a place on the clock.
    static int AcquireChannel(AudioSource* source);
    static void ReleaseChannel(AudioSource* source, int channel);

    // For AudioListener.
    static float masterVolume();
    static void SetMasterVolume(float volume);
    static bool paused();
    static void SetPaused(bool paused);
};

}  // namespace engine
