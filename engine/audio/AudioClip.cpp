#include "engine/audio/AudioClip.h"

#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

struct Format {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;  // per channel
};

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | (uint64_t(U32(p + 4)) << 32);
}

std::optional<Format> ReadWav(std::span<const uint8_t> b) {
    const std::optional<WavFile> wav = WavFile::Parse(b);
    if (!wav)
        return std::nullopt;
    return Format{wav->frequency, wav->channels, wav->frames()};
}

// Ogg Vorbis or Opus: the identification header on the first page gives the
// rate and channels; the last page's granule position is the number of
// samples in the stream. Opus counts at 48 kHz, whatever the file was made
// from, and its count includes the encoder's delay ("pre-skip"), which the
// decoder drops at the start.
std::optional<Format> ReadOgg(std::span<const uint8_t> b) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader || std::memcmp(b.data(), "OggS", 4) != 0)
        return std::nullopt;
    const size_t segments = b[26];
    const size_t packet = kPageHeader + segments;
    if (packet + 19 > b.size())
        return std::nullopt;
    Format f;
    uint64_t preSkip = 0;
    if (std::memcmp(b.data() + packet, "OpusHead", 8) == 0) {
        f.channels = b[packet + 9];
        f.frequency = 48000;
        preSkip = b[packet + 10] | (b[packet + 11] << 8);
    } else if (b[packet] == 1 && std::memcmp(b.data() + packet + 1, "vorbis", 6) == 0) {
        f.channels = b[packet + 11];
        f.frequency = static_cast<int>(U32(b.data() + packet + 12));
    } else {
        return std::nullopt;
    }
    if (f.channels <= 0 || f.frequency <= 0)
        return std::nullopt;
    for (size_t pos = b.size() - kPageHeader + 1; pos-- > 0;) {
        if (std::memcmp(b.data() + pos, "OggS", 4) == 0 && b[pos + 4] == 0) {
            const uint64_t granule = U64(b.data() + pos + 6);
            if (granule == ~uint64_t{0})
                continue;  // a page on which no packet ends
            // More samples than a signed count holds is no real stream: it
            // would give the clip a negative length; nor is an end before
            // the delay is over.
            if (granule > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) || granule < preSkip)
                return std::nullopt;
            f.samples = static_cast<int64_t>(granule - preSkip);
            return f;
        }
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view enginePath) {
    const auto file = Resources::Resolve(enginePath, {".wav", ".ogg"});
    if (!file) {
        Debug::LogWarning("audio: no clip at \"{}\"", enginePath);
        return nullptr;
    }
    std::string why;
    const std::optional<std::string> text =
        FileUtil::ReadFile(*file, FileUtil::kDefaultReadLimit, &why, FileUtil::Links::Follow);
    if (!text) {
        Debug::LogWarning("audio: cannot read \"{}\" ({})", file->string(), why);
        return nullptr;
    }
    // Read straight from the text: a copy of every effect is megabytes of
    // fresh memory at each start, for nothing.
    return FromMemory(file->stem().string(),
                      std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::span<const uint8_t> bytes) {
    std::optional<Format> format = ReadWav(bytes);
    const bool ogg = !format;
    if (!format)
        format = ReadOgg(bytes);
    if (!format) {
        Debug::LogWarning("audio: \"{}\" is neither a WAV nor an Ogg Vorbis or Opus sound, or it is damaged",
                          name);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_frequency = format->frequency;
    clip->m_channels = format->channels;
    clip->m_samples = format->samples;
    clip->m_length = static_cast<float>(static_cast<double>(format->samples) / format->frequency);
    if (AudioBackend* backend = AudioSystem::backend()) {
        std::string error;
        // Short effects play decoded, at once, whether WAV or (in the browser's
        // package) Ogg; the long Ogg clips (Vorbis, or Opus in the browser) are the music and the sea,
        // minutes of sound that would be tens of megabytes decoded, and stream.
        const bool compressed = ogg && clip->m_length > kLongestDecodedSeconds;
        clip->m_sample =
            compressed ? backend->Stream(
                             std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()), error)
                       : backend->Decode(bytes, error);
        if (!clip->m_sample) {
            Debug::LogWarning("audio: cannot decode \"{}\": {}", clip->m_name, error);
            return nullptr;
        }
        clip->m_backendGeneration = AudioSystem::backendGeneration();
    }
    return clip;
}

const AudioBackend::Sample* AudioClip::sample() const {
    return m_backendGeneration == AudioSystem::backendGeneration() ? m_sample.get() : nullptr;
}

}  // namespace engine
