// The cost of a frame of the main screen as the player sees it between runs:
// the character's idle, the cloud spitting, the countdown, the interface, once
// simulated only and once drawn offscreen at 1080 × 1920. Both figures must
// stay far under the 16.7 ms of a frame at 60 a second. On the development
// machine (llvmpipe, shared with other builds):
//     simulated frame   2.8 µs
//     drawn frame       2.2 ms real, 0.4 ms of it on the game thread
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/shell/MainMgr.h"

namespace {

using engine::HeadlessApp;

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

// The main scene started on its own, its title and entrance over, the
// notice closed: what stays on screen until the player presses something.
std::unique_ptr<HeadlessApp> OpenMainScreen(bool render, std::string& why) {
    GLOBAL::eFlowState = ED::FlowState::None;
    GLOBAL::bIsSceneMove = false;
    content::RegisterAll();
    HeadlessApp::Config config;
    config.dataDir = std::filesystem::temp_directory_path() / "skyhop-bench-main";
    std::filesystem::remove_all(config.dataDir);
    config.assetsDir = AssetsDir();
    config.render = render;
    auto app = std::make_unique<HeadlessApp>(config);
    if (render && !app->rendering()) {
        why = "no offscreen rendering (EGL surfaceless)";
        return nullptr;
    }
    if (!app->LoadScene("Main") ||
        !app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900)) {
        why = "the main screen did not come up";
        return nullptr;
    }
    for (PopupType kind : UIPopupMgr::kBackKeyOrder)
        UIPopupMgr::Instance()->ClosePopup(kind);
    // Settle: textures uploaded, the rasteriser's shaders made.
    app->Step(30);
    return app;
}

void Run(benchmark::State& state, bool render) {
    std::string why;
    auto app = OpenMainScreen(render, why);
    if (!app) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        app->Step(1);
    app.reset();
}

void BM_MainScreenFrame(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_MainScreenFrameDrawn(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_MainScreenFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
