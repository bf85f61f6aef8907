// The story's heaviest frame. A first pass tells the whole tale in automatic
// mode without a device and finds the frame that submits the most quads (the
// moment with the most figures, particles and flashes on screen); the tale is
// then told again up to that frame, time is frozen there and that frame is
// drawn over and over: once with the rasteriser, waited for as the window's
// swap would, and once with no device (the game thread's own share).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/ContentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "game/shell/GLOBAL.h"

namespace {

using engine::HeadlessApp;
using engine::RenderPipeline;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWholeTale = 75 * 60;

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

std::unique_ptr<HeadlessApp> MakeApp(bool render) {
    GLOBAL::eFlowState = ED::FlowState::None;
    GLOBAL::bIsSceneMove = false;
    HeadlessApp::Config config;
    config.dataDir = std::filesystem::temp_directory_path() / "skyhop-bench-story";
    config.assetsDir = AssetsDir();
    config.frameSeconds = kFrame;
    config.render = render;
    auto app = std::make_unique<HeadlessApp>(config);
    content::RegisterAll();
    return app;
}

bool InStory() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s && s->name() == "Story";
}

// The frame (counted from the scene's load) that submits the most quads.
int HeaviestFrame(int& quads) {
    auto app = MakeApp(false);
    const int system = RenderPipeline::Install();
    app->LoadScene("Story");
    int best = 0;
    quads = 0;
    for (int f = 1; f < kWholeTale && InStory(); ++f) {
        app->Step(1);
        const int q = RenderPipeline::lastFrameStats().quads;
        if (q > quads) {
            quads = q;
            best = f;
        }
    }
    engine::Engine::RemoveSystem(system);
    return best;
}

void Report(benchmark::State& state, int frame) {
    const auto& stats = RenderPipeline::lastFrameStats();
    state.counters["at_second"] = frame * kFrame;
    state.counters["quads"] = stats.quads;
    state.counters["draw_calls"] = stats.drawCalls;
}

void BM_StoryHeaviestFrame(benchmark::State& state) {
    int quads = 0;
    const int frame = HeaviestFrame(quads);
    auto app = MakeApp(false);
    app->LoadScene("Story");
    app->Step(frame - 3);
    if (!app->SetRendering(true)) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    app->Step(2);
    app->SetFrameSeconds(0.0);
    for (auto _ : state) {
        app->Step(1);
        app->Present();
    }
    Report(state, frame);
}
BENCHMARK(BM_StoryHeaviestFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoryHeaviestFrameNoDevice(benchmark::State& state) {
    int quads = 0;
    const int frame = HeaviestFrame(quads);
    auto app = MakeApp(false);
    const int system = RenderPipeline::Install();
    app->LoadScene("Story");
    app->Step(frame - 1);
    app->SetFrameSeconds(0.0);
    for (auto _ : state)
        app->Step(1);
    Report(state, frame);
    engine::Engine::RemoveSystem(system);
}
BENCHMARK(BM_StoryHeaviestFrameNoDevice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
