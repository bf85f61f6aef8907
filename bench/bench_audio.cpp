// The sound effects decoded for the mixer, as the sound manager loads them at
// every start: the game's own WAV decode, and SDL_mixer's loader (through
// SDL's float converter) on the same bytes, which is what every effect cost
// before and what any other file still costs. The bytes are read once, first.
// Figures from a machine shared with other work move a lot: compare the two
// side by side.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

// The built resource folder: SKYHOP_ASSETS, else build/assets from the project root.
std::filesystem::path AssetsRoot() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"); env && *env)
        return env;
    return "build/assets";
}

const std::vector<std::vector<uint8_t>>& Effects() {
    static const std::vector<std::vector<uint8_t>> effects = [] {
        std::vector<std::vector<uint8_t>> all;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(AssetsRoot() / "Sound", ec)) {
            if (entry.path().extension() != ".wav")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }();
    return effects;
}

engine::AudioBackend* Mixer() {
    static engine::AudioBackend* mixer = [] {
        engine::Debug::SetConsoleEnabled(false);
        engine::HeadlessPlatform::Register();
        return engine::AudioSystem::backend();
    }();
    return mixer;
}

template <typename DecodeOne>
void DecodeAll(benchmark::State& state, DecodeOne decode) {
    if (!Mixer() || Effects().empty()) {
        state.SkipWithError("no mixer, or no built effects under SKYHOP_ASSETS");
        return;
    }
    size_t bytes = 0;
    std::vector<std::unique_ptr<engine::AudioBackend::Sample>> kept;
    for (auto _ : state) {
        // As at a start: the clips stay loaded together, on memory the
        // process has not touched yet (pages handed back, so they fault in
        // again), which is where most of a decode's time goes.
        state.PauseTiming();
        kept.clear();
        malloc_trim(0);
        state.ResumeTiming();
        for (const auto& file : Effects()) {
            std::string error;
            auto sample = decode(file, error);
            if (!sample) {
                state.SkipWithError(error.c_str());
                return;
            }
            kept.push_back(std::move(sample));
            bytes += file.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["files"] = static_cast<double>(Effects().size());
}

void BM_DecodeEffects(benchmark::State& state) {
    DecodeAll(state, [](const std::vector<uint8_t>& file, std::string& error) {
        return Mixer()->Decode(file, error);
    });
}
BENCHMARK(BM_DecodeEffects)->Unit(benchmark::kMillisecond);

void BM_DecodeEffectsThroughSdlMixer(benchmark::State& state) {
    DecodeAll(state, [](const std::vector<uint8_t>& file, std::string& error) {
        return engine::DecodeWithSdlMixer(file, error);
    });
}
BENCHMARK(BM_DecodeEffectsThroughSdlMixer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
