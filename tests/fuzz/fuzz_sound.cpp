// Bytes as a sound file (WAV, Ogg Vorbis or Ogg Opus), read as the game reads a clip:
// never a crash, and a clip that reads has a sane format. A WAV file is also
// decoded as the mixer's fast path decodes it, to both channel counts, and
// never yields more sound than its bytes hold.
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet();
    const std::vector<uint8_t> bytes(data, data + size);
    if (const auto wav = engine::WavFile::Parse(bytes)) {
        Check(wav->dataOffset + wav->dataSize <= size);
        for (int channels : {1, 2}) {
            const size_t count = wav->DecodedS16Count(channels);
            Check(count == 0 || count == static_cast<size_t>(wav->frames()) * static_cast<size_t>(channels));
            std::vector<int16_t> out(count);
            Check(wav->DecodeS16(bytes, channels, out) == (count > 0));
        }
    }
    const auto clip = engine::AudioClip::FromMemory("fuzz", bytes);
    if (!clip)
        return 0;
    Check(clip->frequency() > 0 && clip->channels() > 0);
    Check(clip->samples() >= 0);
    Check(clip->length() >= 0.f);
    return 0;
}
