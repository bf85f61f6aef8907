// Bytes as a sound file (WAV or Ogg Vorbis), read as the game reads a clip:
// never a crash, and a clip that reads has a sane format.
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::vector<uint8_t> bytes(data, data + size);
    const auto clip = engine::AudioClip::FromMemory("fuzz", bytes);
    if (!clip)
        return 0;
    Check(clip->frequency() > 0 && clip->channels() > 0);
    Check(clip->samples() >= 0);
    Check(clip->length() >= 0.f);
    return 0;
}
