#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Every standard sub-format of WAVE_FORMAT_EXTENSIBLE is its old tag followed by these bytes.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

void ReadFormat(const uint8_t* body, size_t size, WavFile& f) {
    f.formatTag = U16(body);
    f.channels = U16(body + 2);
    f.frequency = static_cast<int>(U32(body + 4));
    f.blockAlign = U16(body + 12);
    f.bitsPerSample = U16(body + 14);
    f.validBits = f.bitsPerSample;
    if (f.formatTag != WavFile::kExtensible || size < 40 || U16(body + 16) < 22)
        return;
    f.validBits = U16(body + 18);
    if (std::memcmp(body + 26, kSubFormatTail, sizeof kSubFormatTail) == 0) {
        f.formatTag = U16(body + 24);
        f.extensible = true;
    }
}

}  // namespace

std::optional<WavFile> WavFile::Parse(std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavFile f;
    f.riffSize = U32(b.data() + 4);
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t available = b.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The first format chunk is the file's, as for the mixer's own
            // loader; one too short to say the sample size leaves the file without.
            if (!haveFormat && size >= 16 && available >= 16)
                ReadFormat(chunk + 8, std::min(size, available), f);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0) {
            f.hasFact = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (f.blockAlign == 0 || f.frequency <= 0 || f.channels <= 0)
                return std::nullopt;
            // Writers that stream leave the size open; what is there is what plays.
            f.dataOffset = pos + 8;
            f.dataSize = std::min(size, available);
            return f;
        }
        // Nothing follows a chunk that runs past the end. Checked before the
        // step, so that the step cannot wrap a 32-bit size.
        if (size > available)
            break;
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

size_t WavFile::DecodedS16Count(int outChannels) const {
    const int bytesPerSample = bitsPerSample / 8;
    const bool plainPcm = formatTag == kPcm && (bitsPerSample == 8 || bitsPerSample == 16) &&
                          validBits == bitsPerSample && blockAlign == channels * bytesPerSample;
    if (!plainPcm || channels < 1 || channels > 2 || outChannels < 1 || outChannels > 2)
        return 0;
    return static_cast<size_t>(frames()) * static_cast<size_t>(outChannels);
}

bool WavFile::DecodeS16(std::span<const uint8_t> bytes, int outChannels, std::span<int16_t> out) const {
    const size_t count = DecodedS16Count(outChannels);
    if (count == 0 || out.size() != count || dataOffset > bytes.size() ||
        dataSize > bytes.size() - dataOffset)
        return false;
    const auto n = static_cast<size_t>(frames());
    const uint8_t* in = bytes.data() + dataOffset;
    const bool eightBit = bitsPerSample == 8;
    const auto sample = [in, eightBit](size_t i) -> int16_t {
        if (eightBit)
            return static_cast<int16_t>((in[i] - 128) * 256);
        return static_cast<int16_t>(U16(in + 2 * i));
    };
    if (channels == outChannels) {
        for (size_t i = 0; i < count; ++i)
            out[i] = sample(i);
    } else if (channels == 1) {
        for (size_t i = 0; i < n; ++i)
            out[2 * i] = out[2 * i + 1] = sample(i);
    } else {
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<int16_t>((sample(2 * i) + sample(2 * i + 1)) / 2);
    }
    return true;
}

}  // namespace engine
