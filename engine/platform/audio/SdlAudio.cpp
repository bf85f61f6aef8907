#include "engine/platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"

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
