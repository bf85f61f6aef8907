// What the play scene's display costs before its first frame on a first
// start: the font opened with its glyph atlas and the first glyphs drawn
// into it, and the whole direct start of the play scene on a fresh data
// folder up to the moment its display is set up (the tables, the account
// with its first save files, the display's texts).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchApp.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "game/base/GLOBAL.h"
#include "game/play/BoxPattern.h"

namespace {
using namespace engine;

// A font nobody else holds, so each iteration opens it afresh, measures the
// score's digits and rasterises them at the size a 1080 × 1920 screen draws.
void BM_FontFirstText(benchmark::State& state) {
    const auto file = bench::AssetsDir() / "Font" / "NotoSansCJK-Bold.otf";
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("the font is not built");
        return;
    }
    // The platform's rasteriser is registered by an app.
    auto app = bench::MakeApp("skyhop-bench-font", false);
    for (auto _ : state) {
        std::shared_ptr<Font> font = Font::FromFile(file);
        float width = 0.f;
        for (char32_t c : U"1,234,567")
            width += font->GetCharacterAdvance(c, 90.f);
        for (char32_t c : U"1234567,")
            benchmark::DoNotOptimize(font->GetGlyph(c, 90));
        benchmark::DoNotOptimize(width);
    }
}
BENCHMARK(BM_FontFirstText)->Unit(benchmark::kMillisecond);

bool DisplaySetUp() {
    return GLOBAL::eFlowState == ED::FlowState::InGame;
}

// The play scene started on its own, each time on a fresh data folder: from
// the scene load to its display being set up. What a process pays once (the
// cipher library's own start) is in the first iteration only.
void BM_PlayScreenDirectStart(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BoxPattern::Release();
        auto app = bench::MakeApp("skyhop-bench-ui-setup", false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!app->LoadScene("InGame") || !app->StepUntil(DisplaySetUp, 600)) {
            state.SkipWithError("the play scene did not come up");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
// The median of the repetitions: a shared machine's disk makes single starts jump.
BENCHMARK(BM_PlayScreenDirectStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
