#include "engine/platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/audio/OggStream.h"

namespace engine {

namespace {

// CD rate, stereo, about 23 ms a buffer: short enough that a jump sounds when
// the finger lands, long enough for a slow phone.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

class SdlSample : public AudioBackend::Sample {
public:
    explicit SdlSample(Mix_Chunk* chunk = nullptr) : chunk(chunk) {}
    // The chunk goes first: freeing it stops the channels that still play from `pcm`.
    ~SdlSample() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
    // The chunk's sound when the game decoded the file itself; SDL_mixer owns
    // its own buffer otherwise, and this stays null.
    std::unique_ptr<int16_t[]> pcm;
};

// SDL_mixer's own loader, for every file the game does not decode itself.
std::unique_ptr<SdlSample> DecodeWithMixer(std::span<const uint8_t> bytes, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here rather than by the loader, which leaves it open on some of
    // its failures (a damaged file would leak it at every load).
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (!chunk)
        error = Mix_GetError();
    if (rw)
        SDL_RWclose(rw);
    if (!chunk)
        return nullptr;
    return std::make_unique<SdlSample>(chunk);
}

// A long clip kept compressed; every play opens a decoder of its own.
class SdlStream : public AudioBackend::Sample {
public:
    explicit SdlStream(std::shared_ptr<const std::vector<uint8_t>> bytes) : bytes(std::move(bytes)) {}
    std::shared_ptr<const std::vector<uint8_t>> bytes;
};

// What a channel playing a stream decodes from. The channel itself plays a
// looping silent chunk, so the mixer keeps it going, applies its volume and
// its pause; an effect on the channel writes the decoded sound over the
// silence. The mixer calls the effect on its own thread and frees the voice
// when the channel stops or plays something else.
struct StreamVoice {
    std::unique_ptr<OggStream> decoder;
    SDL_AudioStream* convert = nullptr;  // the file's rate and channels to the mixer's
    bool loop = false;
    bool ended = false;
    std::vector<int16_t> scratch;

    ~StreamVoice() {
        if (convert)
            SDL_FreeAudioStream(convert);
    }

    static void Fill(int /*channel*/, void* out, int length, void* self) {
        auto* v = static_cast<StreamVoice*>(self);
        auto* bytes = static_cast<uint8_t*>(out);
        int done = 0;
        while (done < length) {
            const int got = SDL_AudioStreamGet(v->convert, bytes + done, length - done);
            if (got > 0) {
                done += got;
                continue;
            }
            if (v->ended) {
                SDL_AudioStreamFlush(v->convert);
                if (SDL_AudioStreamAvailable(v->convert) > 0)
                    continue;
                std::memset(bytes + done, 0, static_cast<size_t>(length - done));
                return;
            }
            constexpr int kFrames = 1024;
            v->scratch.resize(static_cast<size_t>(kFrames) * v->decoder->channels());
            const int frames = v->decoder->Read(v->scratch.data(), kFrames, v->loop);
            if (frames < kFrames)
                v->ended = true;
            if (frames > 0)
                SDL_AudioStreamPut(v->convert, v->scratch.data(),
                                   frames * v->decoder->channels() * static_cast<int>(sizeof(int16_t)));
        }
    }
    static void Done(int /*channel*/, void* self) { delete static_cast<StreamVoice*>(self); }
};

class SdlAudio : public AudioBackend {
public:
    explicit SdlAudio(bool headless) : m_headless(headless) {}

    ~SdlAudio() override {
        if (!m_open) {
            if (m_subsystem)
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_HaltChannel(-1);
        if (m_silentChunk)
            Mix_FreeChunk(m_silentChunk);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (m_headless && (!driver || !*driver))
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Ogg support may be a plug-in; without it only WAV clips decode, which Decode reports.
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
            error = Mix_GetError();
            // Not shut down here: ALSA's device watcher sleeps in steps of a tenth
            // of a second and shutting down waits for it, which the start of a
            // game without a sound card would pay. It goes with the backend.
            m_subsystem = true;
            return false;
        }
        m_open = true;
        m_channels = Mix_AllocateChannels(0);
        // A perfect chain over the music is several loud sounds at once: the
        // channels are mixed with headroom and the limiter makes up the level.
        Mix_MasterVolume(static_cast<int>(std::lround(MixLimiter::kChannelHeadroom * MIX_MAX_VOLUME)));
        int frequency = 0, channels = 0;
        const bool known = Mix_QuerySpec(&frequency, &m_format, &channels) != 0;
        m_frequency = frequency;
        m_outputChannels = channels;
        // A quarter of a second of silence, looped under every stream.
        m_silence.assign(static_cast<size_t>(frequency / 4) * channels * (SDL_AUDIO_BITSIZE(m_format) / 8),
                         m_format == AUDIO_U8 ? 0x80 : 0);
        m_silentChunk = Mix_QuickLoad_RAW(m_silence.data(), static_cast<Uint32>(m_silence.size()));
        if (known && m_format == AUDIO_S16SYS) {
            m_limiter = std::make_unique<MixLimiter>(frequency, channels);
            Mix_SetPostMix(&SdlAudio::Limit, m_limiter.get());
        }
        return true;
    }

    std::unique_ptr<Sample> Decode(std::span<const uint8_t> bytes, std::string& error) override {
        if (auto sample = DecodePcm(bytes))
            return sample;
        return DecodeWithMixer(bytes, error);
    }

    std::unique_ptr<Sample> Stream(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                   std::string& error) override {
        // A codec this build does not stream (Vorbis in the browser) is
        // decoded whole by the mixer, as a mixer that cannot stream would.
        if (!OggStream::Streams(*bytes))
            return Decode(*bytes, error);
        // Opened once here so a damaged file is reported at load, as a decoded one is.
        if (!OggStream::Open(bytes, error))
            return nullptr;
        return std::make_unique<SdlStream>(std::move(bytes));
    }

    void EnsureChannels(int count) override {
        // Asking for fewer would stop the channels above; the mixer only grows.
        if (count > m_channels)
            m_channels = Mix_AllocateChannels(count);
    }

    void Play(int channel, const Sample& sample, bool loop) override {
        if (const auto* stream = dynamic_cast<const SdlStream*>(&sample)) {
            PlayStream(channel, *stream, loop);
            return;
        }
        Mix_PlayChannel(channel, static_cast<const SdlSample&>(sample).chunk, loop ? -1 : 0);
    }
    void Stop(int channel) override { Mix_HaltChannel(channel); }
    void Pause(int channel) override { Mix_Pause(channel); }
    void Resume(int channel) override { Mix_Resume(channel); }
    void SetVolume(int channel, float volume) override {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }

    // The mixer's format as it opened, which may differ from what was asked.
    bool OutputFormat(int& frequency, int& channels) const {
        if (!m_open)
            return false;
        frequency = m_frequency;
        channels = m_outputChannels;
        return true;
    }

private:
    // The effects are plain PCM WAV files at the mixer's rate: copied (and
    // spread to both sides) straight into the chunk's buffer, they skip
    // SDL_mixer's loader, which copies each file and converts it through
    // float in a buffer four times its size, megabytes of fresh memory at
    // every start. Any other file, or a mixer in another format, is the
    // loader's, errors included.
    std::unique_ptr<SdlSample> DecodePcm(std::span<const uint8_t> bytes) const {
        if (!m_open || m_format != AUDIO_S16SYS)
            return nullptr;
        const std::optional<WavFile> wav = WavFile::Parse(bytes);
        if (!wav || wav->frequency != m_frequency)
            return nullptr;
        // The loader weighs a "fact" chunk's sample count, and it looks for
        // chunks only inside the size the header gives (unless that is left at
        // zero): such files are rare and stay its own, so that it reports them.
        const bool insideRiff = wav->riffSize == 0 || wav->dataOffset <= uint64_t{8} + wav->riffSize;
        if (wav->hasFact || !insideRiff)
            return nullptr;
        const size_t count = wav->DecodedS16Count(m_outputChannels);
        if (count == 0 || count > std::numeric_limits<Uint32>::max() / sizeof(int16_t))
            return nullptr;
        auto sample = std::make_unique<SdlSample>();
        // Written whole by the decode: filling it first would touch every
        // fresh page of megabytes twice. (A plain new leaves it unfilled; the
        // browser's standard library has no make_unique_for_overwrite.)
        sample->pcm = std::unique_ptr<int16_t[]>(new int16_t[count]);
        if (!wav->DecodeS16(bytes, m_outputChannels, std::span(sample->pcm.get(), count)))
            return nullptr;
        // The mixer plays from the sample's buffer and never frees it.
        sample->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sample->pcm.get()),
                                          static_cast<Uint32>(count * sizeof(int16_t)));
        if (!sample->chunk)
            return nullptr;
        return sample;
    }

    void PlayStream(int channel, const SdlStream& stream, bool loop) {
        std::string error;
        auto voice = std::make_unique<StreamVoice>();
        voice->decoder = OggStream::Open(stream.bytes, error);
        if (!voice->decoder || !m_silentChunk) {
            Mix_HaltChannel(channel);
            return;
        }
        voice->convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(voice->decoder->channels()),
                                            voice->decoder->rate(), m_format,
                                            static_cast<Uint8>(m_outputChannels), m_frequency);
        if (!voice->convert) {
            Mix_HaltChannel(channel);
            return;
        }
        voice->loop = loop;
        // Playing the silence lets go of whatever the channel had, effects included;
        // the voice is the channel's from here until it stops.
        if (Mix_PlayChannel(channel, m_silentChunk, -1) < 0)
            return;
        if (Mix_RegisterEffect(channel, &StreamVoice::Fill, &StreamVoice::Done, voice.get()) != 0)
            voice.release();
        else
            Mix_HaltChannel(channel);
    }

    // On the mixer's thread, once the channels are summed.
    static void SDLCALL Limit(void* limiter, Uint8* stream, int bytes) {
        static_cast<MixLimiter*>(limiter)->Process(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(bytes) / sizeof(int16_t));
    }

    std::unique_ptr<MixLimiter> m_limiter;
    bool m_headless;
    Uint16 m_format = AUDIO_S16SYS;
    int m_frequency = kFrequency;
    int m_outputChannels = kOutputChannels;
    std::vector<uint8_t> m_silence;
    Mix_Chunk* m_silentChunk = nullptr;
    bool m_open = false;
    bool m_subsystem = false;  // audio initialised, the device not open
    int m_channels = 0;
};

}  // namespace

std::unique_ptr<AudioBackend::Sample> DecodeWithSdlMixer(std::span<const uint8_t> bytes, std::string& error) {
    return DecodeWithMixer(bytes, error);
}

SdlSampleSound SdlDecodedSound(const AudioBackend::Sample& sample) {
    const auto* decoded = dynamic_cast<const SdlSample*>(&sample);
    if (!decoded || !decoded->chunk)
        return {};
    return {std::span<const uint8_t>(decoded->chunk->abuf, decoded->chunk->alen), decoded->pcm != nullptr};
}

bool SdlMixerFormat(const AudioBackend& backend, int& frequency, int& channels) {
    const auto* sdl = dynamic_cast<const SdlAudio*>(&backend);
    return sdl && sdl->OutputFormat(frequency, channels);
}

std::unique_ptr<AudioBackend> CreateSdlAudio(bool headless) {
    return std::make_unique<SdlAudio>(headless);
}

#ifdef __EMSCRIPTEN__
void PreloadSdlAudio() {}
#endif

void RegisterSdlAudio(bool headless) {
    AudioSystem::SetBackendFactory([headless] { return CreateSdlAudio(headless); });
}

}  // namespace engine
