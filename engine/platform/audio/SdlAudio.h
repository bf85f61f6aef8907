#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

// What the mixer plays for a decoded clip, in the mixer's own format, and
// whether the game decoded the file itself rather than SDL_mixer's loader.
// Empty for a streamed clip or another mixer's sample.
struct SdlSampleSound {
    std::span<const uint8_t> bytes;
    bool decodedByGame = false;
};
SdlSampleSound SdlDecodedSound(const AudioBackend::Sample& sample);
// A file decoded by SDL_mixer's loader alone, as it decodes what the game does
// not; the SDL mixer must be open.
std::unique_ptr<AudioBackend::Sample> DecodeWithSdlMixer(std::span<const uint8_t> bytes, std::string& error);
// The rate and channels the SDL mixer opened with; false for any other backend or a closed one.
bool SdlMixerFormat(const AudioBackend& backend, int& frequency, int& channels);

}  // namespace engine
