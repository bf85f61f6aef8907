// The gallery's costs: opening it (the scene with its twelve cards, warm and
// with the picture atlases read for the first time), and a frame during the
// carousel's slide and during a piece's reveal, each frozen in the middle and
// drawn over and over, with the rasteriser and with no device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchApp.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UI_Gallery.h"
#include "game/shell/GLOBAL.h"
#include "game/shell/UIPopupMgr.h"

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
