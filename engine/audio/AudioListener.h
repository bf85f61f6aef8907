#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// The ears of the scene. The master volume and the pause switch act on every
// source, whichever object the listener is on.
class AudioListener : public Behaviour {
public:
    // 0 to 1; 1 at start. Multiplies every source's own volume.
    static float volume();
    static void SetVolume(float volume);
    // Holds every playing source where it is (their clocks stop too); sources
    // still count as playing. Off again, they go on; a source paused on its own stays paused.
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
