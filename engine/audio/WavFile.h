#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// Where the sound of a RIFF/WAVE file is and how it is laid out. Every size is
// bounded by the bytes present, so a damaged file reads as less sound or as
// no file at all, never as sound beyond its end.
struct WavFile {
    static constexpr uint16_t kPcm = 1;
    static constexpr uint16_t kExtensible = 0xFFFE;

    // The "fmt " chunk's tag. A WAVE_FORMAT_EXTENSIBLE file with one of the
    // standard sub-formats gives that sub-format's tag, with `extensible` set.
    uint16_t formatTag = 0;
    bool extensible = false;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;  // bytes of one frame, every channel's sample
    int bitsPerSample = 0;
    int validBits = 0;      // the extensible format's own; the sample size otherwise
    bool hasFact = false;   // a "fact" chunk came before the sound
    uint32_t riffSize = 0;  // as the header says, which writers that stream leave open
    size_t dataOffset = 0;
    size_t dataSize = 0;  // the "data" chunk's size, or what is left of the file when it says more

    int64_t frames() const { return blockAlign > 0 ? static_cast<int64_t>(dataSize / blockAlign) : 0; }

    // The first "fmt " chunk and the first "data" chunk after it. Null when the
    // bytes are no WAVE file, or the format is missing, cut short or says no
    // frame size, rate or channels.
    static std::optional<WavFile> Parse(std::span<const uint8_t> bytes);

    // How many 16-bit samples DecodeS16 writes for `outChannels` channels: the
    // whole frames times the channels, or 0 when the file is no 8-bit
    // unsigned or 16-bit signed PCM of one or two channels, there is no frame
    // to decode, or there is no plain mapping to that many channels.
    size_t DecodedS16Count(int outChannels) const;
    // The frames as 16-bit signed samples at `outChannels` channels: mono
    // plays on both sides, stereo stays as it is or is averaged for one.
    // False, with nothing written, unless `out` holds exactly
    // DecodedS16Count(outChannels) samples (and that is more than none).
    bool DecodeS16(std::span<const uint8_t> bytes, int outChannels, std::span<int16_t> out) const;
};

}  // namespace engine
