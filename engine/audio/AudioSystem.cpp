#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;

struct Mixer {
    std::unique_ptr<AudioBackend> backend;
    AudioSystem::BackendFactory factory;
    bool tried = false;  // Open was attempted for this backend
    bool open = false;
    uint64_t generation = 1;
    int allocated = 0;                   // channels the backend was asked for
    std::vector<AudioSource*> channels;  // who holds each channel; null when free
    int holders = 0;
    int systemId = 0;
    float volume = 1.f;
    bool paused = false;
    bool exiting = false;
};

// Never destroyed: sources still alive when the process ends (the world is a
// static too, torn down after us) must find it. At exit it only keeps books.
Mixer& M() {
    static Mixer* mixer = [] {
        auto* m = new Mixer;
        std::atexit([] { M().exiting = true; });
        return m;
    }();
    return *mixer;
}

void AdvanceSources() {
    Mixer& m = M();
    if (m.paused)
        return;
    // Sources stop themselves and give up their channel while this runs.
    const std::vector<AudioSource*> holders = m.channels;
    const float dt = Time::unscaledDeltaTime();
    for (AudioSource* s : holders)
        if (s)
            s->AdvanceClock(dt);
}

}  // namespace

AudioBackend* AudioSystem::backend() {
    Mixer& m = M();
    if (m.exiting)
        return nullptr;
    if (!m.tried) {
        m.tried = true;
        if (!m.backend && m.factory)
            m.backend = m.factory();
        std::string error = "the platform registered no sound backend";
        m.open = m.backend && m.backend->Open(error);
        if (!m.open)
            Debug::LogWarning("audio: no sound device ({}); sounds play silently", error);
        if (m.open && m.allocated > 0)
            m.backend->EnsureChannels(m.allocated);
    }
    return m.open ? m.backend.get() : nullptr;
}

uint64_t AudioSystem::backendGeneration() {
    return M().generation;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    Mixer& m = M();
    const std::vector<AudioSource*> holders = m.channels;
    for (AudioSource* s : holders)
        if (s)
            s->Stop();
    m.backend = std::move(backend);
    m.tried = false;
    m.open = false;
    ++m.generation;
}

void AudioSystem::SetBackendFactory(BackendFactory factory) {
    M().factory = std::move(factory);
}

int AudioSystem::channelsInUse() {
    return M().holders;
}

int AudioSystem::AcquireChannel(AudioSource* source) {
    Mixer& m = M();
    // The lowest free channel, so a run uses the same channels every time.
    auto it = std::find(m.channels.begin(), m.channels.end(), nullptr);
    const int channel = static_cast<int>(it - m.channels.begin());
    if (it == m.channels.end())
        m.channels.push_back(source);
    else
        *it = source;
    if (channel >= m.allocated) {
        m.allocated = std::max(kInitialChannels, m.allocated * 2);
        if (AudioBackend* b = backend())
            b->EnsureChannels(m.allocated);
    }
    if (m.holders++ == 0 && m.systemId == 0)
        m.systemId = Engine::AddFrameSystem([](float) { AdvanceSources(); });
    return channel;
}

void AudioSystem::ReleaseChannel(AudioSource* source, int channel) {
    Mixer& m = M();
    if (channel < 0 || channel >= static_cast<int>(m.channels.size()) || m.channels[channel] != source)
        return;
    m.channels[channel] = nullptr;
    // The clock goes with the last source, so an engine reset (which drops
    // every system once the sources are gone) leaves nothing behind.
    if (--m.holders == 0 && m.systemId != 0 && !m.exiting) {
        Engine::RemoveSystem(m.systemId);
        m.systemId = 0;
    }
}

float AudioSystem::masterVolume() {
    return M().volume;
}

void AudioSystem::SetMasterVolume(float volume) {
    Mixer& m = M();
    m.volume = std::clamp(volume, 0.f, 1.f);
    for (AudioSource* s : m.channels)
        if (s)
            s->ApplyVolume();
}

bool AudioSystem::paused() {
    return M().paused;
}

void AudioSystem::SetPaused(bool paused) {
    Mixer& m = M();
    if (m.paused == paused)
        return;
    m.paused = paused;
    for (AudioSource* s : m.channels)
        if (s)
            s->ApplyPause(paused);
}

}  // namespace engine
