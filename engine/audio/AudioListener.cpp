/*
 * Forwards volume and pause calls to AudioSystem, which holds both values, so no listener has a
 * setting of its own.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
    return AudioSystem::masterVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::SetMasterVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::SetPaused(paused);
}

}  // namespace engine
