// The gallery's costs: opening it (the scene with its twelve cards, warm and
// with the picture atlases read for the first time), opening it from the main
// screen as a player does (the gallery button, the fade, every frame drawn),
// and a frame during the carousel's slide and during a piece's reveal, each
// frozen in the middle and drawn over and over, with the rasteriser and with
// no device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "bench/BenchApp.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/shell/MainMgr.h"

namespace {

using engine::HeadlessApp;
using engine::RenderPipeline;

bool Open() {
    return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay;
}

void BM_GalleryOpen(benchmark::State& state) {
    auto app = bench::MakeApp("skyhop-bench-gallery", false);
    // The first opening reads the picture atlases; later ones find them loaded.
    const auto t0 = std::chrono::steady_clock::now();
    app->LoadScene("GalleryDemo");
    app->StepUntil(Open, 120);
    const double cold =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (auto _ : state) {
        GLOBAL::eFlowState = ED::FlowState::None;
        app->LoadScene("GalleryDemo");
        if (!app->StepUntil(Open, 120)) {
            state.SkipWithError("the gallery did not open");
            return;
        }
    }
    state.counters["first_open_ms"] = cold;
    state.counters["cards"] = UI_Gallery::Instance()->getItemCount();
}
BENCHMARK(BM_GalleryOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// From the gallery button to the gallery on screen with the fade gone, every
// frame drawn: the whole time and the longest frame, in milliseconds.
struct OpenTimes {
    double total = 0.0;
    double longestFrame = 0.0;
    bool ok = false;
};

OpenTimes OpenFromMain(HeadlessApp& app) {
    OpenTimes t;
    const auto t0 = Clock::now();
    MainMgr::Instance()->m_scrMainUI->Event_Gallery();
    for (int i = 0; i < 120; ++i) {
        const auto f0 = Clock::now();
        app.Step(1);
        t.longestFrame = std::max(t.longestFrame, Ms(Clock::now() - f0));
        if (GLOBAL::eFlowState == ED::FlowState::Gallery && !GLOBAL::bIsSceneMove) {
            t.ok = true;
            break;
        }
    }
    t.total = Ms(Clock::now() - t0);
    return t;
}

// The main scene started on its own and drawn, the notice closed, then the
// gallery button: with the argument 0 as soon as the main screen takes it,
// with 1 after the player has looked at it for a second (frames going on).
// The first opening meets the gallery's textures for the first time, the
// later ones (back home and in again) find them on the device.
void BM_GalleryOpenFromMain(benchmark::State& state) {
    auto app = bench::MakeApp("skyhop-bench-gallery", true);
    if (!app->rendering()) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    app->LoadScene("Main");
    if (!app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900)) {
        state.SkipWithError("the main screen did not come up");
        return;
    }
    for (PopupType kind : UIPopupMgr::kBackKeyOrder)
        UIPopupMgr::Instance()->ClosePopup(kind);
    if (state.range(0) == 1) {
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < until) {
            app->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    const bool bReady = UI_Gallery::Instance()->IsPicturesReady();
    const OpenTimes first = OpenFromMain(*app);
    if (!first.ok) {
        state.SkipWithError("the gallery did not open");
        return;
    }
    double longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        UI_Gallery::Instance()->Event_ReturnHome();
        app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::Main && !GLOBAL::bIsSceneMove; },
                       120);
        state.ResumeTiming();
        const OpenTimes again = OpenFromMain(*app);
        if (!again.ok) {
            state.SkipWithError("the gallery did not open again");
            return;
        }
        longest = std::max(longest, again.longestFrame);
    }
    state.counters["first_open_ms"] = first.total;
    state.counters["first_open_longest_frame_ms"] = first.longestFrame;
    state.counters["longest_frame_ms"] = longest;
    state.counters["ready_at_press"] = bReady ? 1 : 0;
}
BENCHMARK(BM_GalleryOpenFromMain)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

enum class Moment { Slide, Reveal };

// The app stopped in the middle of the moment, time frozen there.
std::unique_ptr<HeadlessApp> StopIn(Moment moment, bool draw) {
    auto app = bench::MakeApp("skyhop-bench-gallery", false);
    app->LoadScene("GalleryDemo");
    app->StepUntil(Open, 120);
    UI_Gallery* gallery = UI_Gallery::Instance();
    if (moment == Moment::Slide) {
        gallery->cbSelect(gallery->getItem(1));
        app->Step(9);  // half of the 0.3 s slide
    } else {
        Account::Instance()->setAddGold(1000);
        gallery->cbSelect(gallery->getItem(0));
        app->Step(2);
        if (auto* offer =
                dynamic_cast<Popup_UsePiece*>(UIPopupMgr::Instance()->getPopup(PopupType::UsePiece)))
            offer->Event_UseGold();
        app->Step(76);  // the picture closing in through the piece
    }
    if (draw && !app->SetRendering(true))
        return nullptr;
    app->Step(1);
    app->SetFrameSeconds(0.0);
    return app;
}

void Report(benchmark::State& state) {
    const auto& stats = RenderPipeline::lastFrameStats();
    state.counters["quads"] = stats.quads;
    state.counters["draw_calls"] = stats.drawCalls;
}

void BM_GalleryFrame(benchmark::State& state, Moment moment) {
    auto app = StopIn(moment, true);
    if (!app) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    for (auto _ : state) {
        app->Step(1);
        app->Present();
    }
    Report(state);
}

void BM_GalleryFrameNoDevice(benchmark::State& state, Moment moment) {
    auto app = StopIn(moment, false);
    const int system = RenderPipeline::Install();
    for (auto _ : state)
        app->Step(1);
    Report(state);
    engine::Engine::RemoveSystem(system);
}

BENCHMARK_CAPTURE(BM_GalleryFrame, Slide, Moment::Slide)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GalleryFrame, Reveal, Moment::Reveal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GalleryFrameNoDevice, Slide, Moment::Slide)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GalleryFrameNoDevice, Reveal, Moment::Reveal)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
