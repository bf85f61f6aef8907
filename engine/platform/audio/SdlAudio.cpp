#include "engine/platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixLimiter.h"

namespace engine {

namespace {

// CD rate, stereo, about 23 ms a buffer: short enough that a jump sounds when
// the finger lands, long enough for a slow phone.
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

class SdlSample : public AudioBackend::Sample {
public:
    explicit SdlSample(Mix_Chunk* chunk) : chunk(chunk) {}
    ~SdlSample() override { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
};

class SdlAudio : public AudioBackend {
public:
    explicit SdlAudio(bool headless) : m_headless(headless) {}

    ~SdlAudio() override {
        if (!m_open)
            return;
        Mix_HaltChannel(-1);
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
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_open = true;
        m_channels = Mix_AllocateChannels(0);
        // A perfect chain over the music is several loud sounds at once: the
        // channels are mixed with headroom and the limiter makes up the level.
        Mix_MasterVolume(static_cast<int>(std::lround(MixLimiter::kChannelHeadroom * MIX_MAX_VOLUME)));
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS) {
            m_limiter = std::make_unique<MixLimiter>(frequency, channels);
            Mix_SetPostMix(&SdlAudio::Limit, m_limiter.get());
        }
        return true;
    }

    std::unique_ptr<Sample> Decode(const std::vector<uint8_t>& bytes, std::string& error) override {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            error = Mix_GetError();
            return nullptr;
        }
        return std::make_unique<SdlSample>(chunk);
    }

    void EnsureChannels(int count) override {
        // Asking for fewer would stop the channels above; the mixer only grows.
        if (count > m_channels)
            m_channels = Mix_AllocateChannels(count);
    }

    void Play(int channel, const Sample& sample, bool loop) override {
        Mix_PlayChannel(channel, static_cast<const SdlSample&>(sample).chunk, loop ? -1 : 0);
    }
    void Stop(int channel) override { Mix_HaltChannel(channel); }
    void Pause(int channel) override { Mix_Pause(channel); }
    void Resume(int channel) override { Mix_Resume(channel); }
    void SetVolume(int channel, float volume) override {
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    }

private:
    // On the mixer's thread, once the channels are summed.
    static void SDLCALL Limit(void* limiter, Uint8* stream, int bytes) {
        static_cast<MixLimiter*>(limiter)->Process(reinterpret_cast<int16_t*>(stream),
                                                   static_cast<size_t>(bytes) / sizeof(int16_t));
    }

    std::unique_ptr<MixLimiter> m_limiter;
    bool m_headless;
    bool m_open = false;
    int m_channels = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudio(bool headless) {
    return std::make_unique<SdlAudio>(headless);
}

void RegisterSdlAudio(bool headless) {
    AudioSystem::SetBackendFactory([headless] { return CreateSdlAudio(headless); });
}

}  // namespace engine
