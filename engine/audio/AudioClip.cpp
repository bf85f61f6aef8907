#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "engine/core/Threads.h"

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
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | (uint64_t(U32(p + 4)) << 32);
}

// RIFF/WAVE: the "fmt " chunk gives the rate and frame size, "data" the sound.
std::optional<Format> ReadWav(const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    Format f;
    uint32_t blockAlign = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t available = b.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            f.channels = U16(chunk + 10);
            f.frequency = static_cast<int>(U32(chunk + 12));
            blockAlign = U16(chunk + 20);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (blockAlign == 0 || f.frequency <= 0 || f.channels <= 0)
                return std::nullopt;
            // Writers that stream leave the size open; what is there is what plays.
            f.samples = static_cast<int64_t>(std::min(size, available) / blockAlign);
            return f;
        }
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

// Ogg Vorbis: the identification header on the first page gives the rate; the
// last page's granule position is the number of samples in the stream.
std::optional<Format> ReadOgg(const std::vector<uint8_t>& b) {
    constexpr size_t kPageHeader = 27;
    if (b.size() < kPageHeader || std::memcmp(b.data(), "OggS", 4) != 0)
        return std::nullopt;
    const size_t segments = b[26];
    const size_t packet = kPageHeader + segments;
    if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    Format f;
    f.channels = b[packet + 11];
    f.frequency = static_cast<int>(U32(b.data() + packet + 12));
    if (f.channels <= 0 || f.frequency <= 0)
        return std::nullopt;
    for (size_t pos = b.size() - kPageHeader + 1; pos-- > 0;) {
        if (std::memcmp(b.data() + pos, "OggS", 4) == 0 && b[pos + 4] == 0) {
            const uint64_t granule = U64(b.data() + pos + 6);
            if (granule == ~uint64_t{0})
                continue;  // a page on which no packet ends
            // More samples than a signed count holds is no real stream: it
            // would give the clip a negative length.
            if (granule > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            f.samples = static_cast<int64_t>(granule);
            return f;
        }
    }
    return std::nullopt;
}

}  // namespace

// A clip read and decoded without a word: what went wrong, if anything, is
// left in `warning` for the caller's thread to log, so that clips decoded side
// by side log as they would one after another.
std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, const std::vector<uint8_t>& bytes,
                                             std::string& warning) {
    std::optional<Format> format = ReadWav(bytes);
    const bool compressed = !format;
    if (!format)
        format = ReadOgg(bytes);
    if (!format) {
        warning =
            fmt::format("audio: \"{}\" is neither a WAV nor an Ogg Vorbis sound, or it is damaged", name);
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
        // Short effects are WAV and play decoded, at once; the Ogg clips are the
        // music and the sea, minutes of sound that would be tens of megabytes decoded.
        clip->m_sample = compressed
                             ? backend->Stream(std::make_shared<const std::vector<uint8_t>>(bytes), error)
                             : backend->Decode(bytes, error);
        if (!clip->m_sample) {
            warning = fmt::format("audio: cannot decode \"{}\": {}", clip->m_name, error);
            return nullptr;
        }
        clip->m_backendGeneration = AudioSystem::backendGeneration();
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ReadAndDecode(const std::filesystem::path& file, std::string& warning) {
    std::string why;
    const std::optional<std::string> text = FileUtil::ReadFile(file, FileUtil::kDefaultReadLimit, &why);
    if (!text) {
        warning = fmt::format("audio: cannot read \"{}\" ({})", file.string(), why);
        return nullptr;
    }
    return Decode(file.stem().string(), std::vector<uint8_t>(text->begin(), text->end()), warning);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view enginePath) {
    return std::move(LoadMany({std::string(enginePath)}).front());
}

std::vector<std::shared_ptr<AudioClip>> AudioClip::LoadMany(const std::vector<std::string>& enginePaths) {
    const size_t count = enginePaths.size();
    std::vector<std::shared_ptr<AudioClip>> clips(count);
    std::vector<std::string> warnings(count);
    // Found here, on the caller's thread: a refused path is logged at once.
    std::vector<std::optional<std::filesystem::path>> files(count);
    for (size_t i = 0; i < count; ++i) {
        files[i] = Resources::Resolve(enginePaths[i], {".wav", ".ogg"});
        if (!files[i])
            warnings[i] = fmt::format("audio: no clip at \"{}\"", enginePaths[i]);
    }
    // The decodes are independent (each its own bytes, the mixer's format read
    // only), so they run side by side on a few workers. The mixer opens on its
    // first use: here, before them, so that no two threads open it.
    AudioSystem::backend();
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            if (files[i])
                clips[i] = ReadAndDecode(*files[i], warnings[i]);
    };
    std::vector<std::thread> threads;
#if SKYHOP_HAS_THREADS
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({count > 0 ? count - 1 : 0, cores - 1, kMaxDecodeThreads});
    for (size_t t = 0; t < helpers; ++t)
        threads.emplace_back(work);
#endif
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& warning : warnings)
        if (!warning.empty())
            Debug::LogWarning("{}", warning);
    return clips;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, const std::vector<uint8_t>& bytes) {
    std::string warning;
    std::shared_ptr<AudioClip> clip = Decode(std::move(name), bytes, warning);
    if (!warning.empty())
        Debug::LogWarning("{}", warning);
    return clip;
}

const AudioBackend::Sample* AudioClip::sample() const {
    return m_backendGeneration == AudioSystem::backendGeneration() ? m_sample.get() : nullptr;
}

}  // namespace engine
