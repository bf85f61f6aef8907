// The story's heaviest frame, step by step. A scan tells the whole tale in
// automatic mode, drawn, and keeps for every step (EP1_START … EP9_END, the
// last one being the leaving) two candidates: the frame that took longest
// there and the frame that submitted the most quads. Each candidate is then
// reached again by telling the tale up to it, time is frozen there and it is
// drawn a few dozen times; the slower of the two is that step's heaviest
// frame. One benchmark per step draws its heaviest frame over and over
// (rasteriser included, waited for as the window's swap would); the slowest
// of all is drawn once more with the rasteriser and once with no device (the
// game thread's own share), and named in the last line printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderPipeline.h"
#include "game/screens/StoryManager.h"

namespace {

using engine::HeadlessApp;
using engine::RenderPipeline;
using Episode = StoryManager::Episode;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWholeTale = 90 * 60;
constexpr const char* kDataFolder = "skyhop-bench-story";
// Frozen draws of each candidate when choosing between the two of a step.
constexpr int kTrialDraws = 40;

bool InStory() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s && s->name() == "Story" && StoryManager::HasInstance();
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Heaviest {
    Episode step = Episode::START;
    int frame = 0;  // counted from the story scene's load
    int quads = 0;
    double micros = 0.0;
};

// The tale told to `frame` undrawn, then drawn for its last two frames, time
// frozen there. Null without offscreen rendering.
std::unique_ptr<HeadlessApp> StopAt(int frame, bool draw) {
    auto app = bench::MakeApp(kDataFolder, false);
    app->LoadScene("Story");
    app->Step(std::max(0, frame - 3));
    if (draw && !app->SetRendering(true))
        return nullptr;
    app->Step(2);
    app->SetFrameSeconds(0.0);
    return app;
}

double TimeFrozen(int frame) {
    auto app = StopAt(frame, true);
    if (!app)
        return 0.0;
    app->Step(1);
    app->Present();
    const auto t0 = Clock::now();
    for (int i = 0; i < kTrialDraws; ++i) {
        app->Step(1);
        app->Present();
    }
    return Micros(Clock::now() - t0) / kTrialDraws;
}

// Every step reached, in order, with its heaviest frame; empty without
// offscreen rendering.
std::vector<Heaviest> ScanTheTale() {
    struct Candidates {
        int slowest = 0;
        double slowestMicros = -1.0;
        int busiest = 0;
        int busiestQuads = -1;
    };
    std::map<int, Candidates> byStep;
    {
        auto app = bench::MakeApp(kDataFolder, false);
        app->LoadScene("Story");
        if (!app->SetRendering(true))
            return {};
        for (int f = 1; f < kWholeTale && InStory(); ++f) {
            const auto t0 = Clock::now();
            app->Step(1);
            app->Present();
            const double us = Micros(Clock::now() - t0);
            if (!InStory())
                break;
            Candidates& c = byStep[static_cast<int>(StoryManager::Instance()->ep)];
            const int quads = RenderPipeline::lastFrameStats().quads;
            if (us > c.slowestMicros) {
                c.slowestMicros = us;
                c.slowest = f;
            }
            if (quads > c.busiestQuads) {
                c.busiestQuads = quads;
                c.busiest = f;
            }
        }
    }
    std::vector<Heaviest> steps;
    for (const auto& [step, c] : byStep) {
        if (step < static_cast<int>(Episode::EP1_START))
            continue;
        Heaviest h;
        h.step = static_cast<Episode>(step);
        h.frame = c.slowest;
        h.micros = TimeFrozen(c.slowest);
        if (c.busiest != c.slowest)
            if (const double busy = TimeFrozen(c.busiest); busy > h.micros) {
                h.frame = c.busiest;
                h.micros = busy;
            }
        steps.push_back(h);
    }
    return steps;
}

void Report(benchmark::State& state, const Heaviest& h) {
    const auto& stats = RenderPipeline::lastFrameStats();
    state.counters["at_second"] = h.frame * kFrame;
    state.counters["quads"] = stats.quads;
    state.counters["draw_calls"] = stats.drawCalls;
    state.SetLabel(std::string(StoryManager::StepName(h.step)));
}

// Mean microseconds a frame of each benchmark run, by its name, for the summary.
std::map<std::string, double> g_measured;

void DrawFrame(benchmark::State& state, Heaviest h, std::string name) {
    auto app = StopAt(h.frame, true);
    if (!app) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    int64_t n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        app->Step(1);
        app->Present();
        ++n;
    }
    g_measured[name] = n ? Micros(Clock::now() - t0) / static_cast<double>(n) : 0.0;
    Report(state, h);
}

void GameThreadFrame(benchmark::State& state, Heaviest h, std::string name) {
    auto app = StopAt(h.frame, false);
    const int system = RenderPipeline::Install();
    int64_t n = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        app->Step(1);
        ++n;
    }
    g_measured[name] = n ? Micros(Clock::now() - t0) / static_cast<double>(n) : 0.0;
    Report(state, h);
    engine::Engine::RemoveSystem(system);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::vector<Heaviest> steps = ScanTheTale();
    if (steps.empty()) {
        std::fprintf(stderr,
                     "bench_story: no offscreen rendering (EGL surfaceless), or the tale did not start\n");
        return 1;
    }
    const Heaviest worst = *std::max_element(
        steps.begin(), steps.end(), [](const Heaviest& a, const Heaviest& b) { return a.micros < b.micros; });
    for (const Heaviest& h : steps) {
        const std::string name = "BM_StoryStep/" + std::string(StoryManager::StepName(h.step));
        benchmark::RegisterBenchmark(name.c_str(), DrawFrame, h, name)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_StoryHeaviestFrame", DrawFrame, worst, std::string("heaviest"))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_StoryHeaviestFrameNoDevice", GameThreadFrame, worst,
                                 std::string("heaviest, game thread"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_measured.count("heaviest"))
        std::printf("the story's heaviest frame: %s at %.2f s, %.0f us drawn, %.0f us on the game thread\n",
                    std::string(StoryManager::StepName(worst.step)).c_str(), worst.frame * kFrame,
                    g_measured["heaviest"], g_measured["heaviest, game thread"]);
    return 0;
}
