#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The mixer of every target: SDL2_mixer on the platform's sound device, or on
// SDL's silent "dummy" driver in headless runs, so the same code runs there.
// Declared without SDL's headers, which stay in this folder.
std::unique_ptr<AudioBackend> CreateSdlAudio(bool headless);
// Makes it the way the engine gets its mixer, opened on the first sound.
void RegisterSdlAudio(bool headless);
// Loads the mixer's library on a thread of its own, so the first sound does
// not wait for it; the platform calls it once its first frame can be drawn.
// (The browser's program has the mixer linked in: nothing to do there.)
void PreloadSdlAudio();

}  // namespace engine
