// The story's heaviest frame over the whole tale, step by step (EP1_START …
// EP9_END, the last one being the leaving). A scan tells the tale in automatic
// mode, drawn small (a sixteenth of the pixels, so the scan is quick; the
// ranking of what fills the screen holds), and keeps for every step two
// candidates: the frame that took longest and the frame with the most quads.
// Each candidate is reached again by telling the tale up to it at the full
// 1080 × 1920, time frozen there, and drawn a dozen times; the median decides
// the step's heaviest frame, and a table of every step's is printed. The
// slowest of them all is then benchmarked with the rasteriser (waited for as
// the window's swap would) and with no device (the game thread's share).
// Separately, five undrawn tellings time every real, unfrozen frame on the
// game thread; the three slowest (each frame's quickest of the five, to shed
// the noise of a shared machine) are named too.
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
constexpr int kTrialDraws = 12;
constexpr int kScanWidth = 270;
constexpr int kScanHeight = 480;
constexpr int kGameThreadPasses = 5;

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
    std::vector<double> draws;
    for (int i = 0; i < kTrialDraws; ++i) {
        const auto t0 = Clock::now();
        app->Step(1);
        app->Present();
        draws.push_back(Micros(Clock::now() - t0));
    }
    std::nth_element(draws.begin(), draws.begin() + kTrialDraws / 2, draws.end());
    return draws[kTrialDraws / 2];
}

// Every step reached, in order, with its heaviest frame; empty without
// offscreen rendering.
std::vector<Heaviest> ScanTheTale() {
    struct Candidates {
        int slowest = 0;
        int slowestQuads = 0;
        double slowestMicros = -1.0;
        int busiest = 0;
        int busiestQuads = -1;
    };
    std::map<int, Candidates> byStep;
    {
        auto app = bench::MakeApp(kDataFolder, false, kScanWidth, kScanHeight);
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
                c.slowestQuads = quads;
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
        h.quads = c.slowestQuads;
        h.micros = TimeFrozen(c.slowest);
        if (c.busiest != c.slowest)
            if (const double busy = TimeFrozen(c.busiest); busy > h.micros) {
                h.frame = c.busiest;
                h.quads = c.busiestQuads;
                h.micros = busy;
            }
        steps.push_back(h);
    }
    return steps;
}

struct GameThreadFrame {
    Episode step = Episode::START;
    int frame = 0;
    double micros = 0.0;
};

// The slowest real frames of the tale on the game thread, undrawn, slowest first.
std::vector<GameThreadFrame> SlowestGameThreadFrames(size_t count) {
    std::vector<GameThreadFrame> frames;
    for (int pass = 0; pass < kGameThreadPasses; ++pass) {
        auto app = bench::MakeApp(kDataFolder, false);
        const int system = RenderPipeline::Install();
        app->LoadScene("Story");
        for (size_t f = 0; f < static_cast<size_t>(kWholeTale) && InStory(); ++f) {
            const auto t0 = Clock::now();
            app->Step(1);
            const double us = Micros(Clock::now() - t0);
            if (!InStory())
                break;
            if (f == frames.size())
                frames.push_back({StoryManager::Instance()->ep, static_cast<int>(f) + 1, us});
            else if (f < frames.size())
                frames[f].micros = std::min(frames[f].micros, us);
        }
        engine::Engine::RemoveSystem(system);
    }
    std::sort(frames.begin(), frames.end(),
              [](const GameThreadFrame& a, const GameThreadFrame& b) { return a.micros > b.micros; });
    frames.resize(std::min(count, frames.size()));
    return frames;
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

void DrawNoDevice(benchmark::State& state, Heaviest h, std::string name) {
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
    std::printf("%-10s %9s %7s %12s\n", "step", "at (s)", "quads", "drawn (us)");
    for (const Heaviest& h : steps)
        std::printf("%-10s %9.2f %7d %12.0f%s\n", std::string(StoryManager::StepName(h.step)).c_str(),
                    h.frame * kFrame, h.quads, h.micros, h.frame == worst.frame ? "  <- heaviest" : "");
    const std::vector<GameThreadFrame> slowGameFrames = SlowestGameThreadFrames(3);
    benchmark::RegisterBenchmark("BM_StoryHeaviestFrame", DrawFrame, worst, std::string("heaviest"))
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_StoryHeaviestFrameNoDevice", DrawNoDevice, worst,
                                 std::string("heaviest, game thread"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const GameThreadFrame& g : slowGameFrames)
        std::printf("a slowest real frame on the game thread: %s at %.2f s (frame %d), %.0f us\n",
                    std::string(StoryManager::StepName(g.step)).c_str(), g.frame * kFrame, g.frame, g.micros);
    if (g_measured.count("heaviest"))
        std::printf("the story's heaviest frame: %s at %.2f s, %.0f us drawn, %.0f us on the game thread\n",
                    std::string(StoryManager::StepName(worst.step)).c_str(), worst.frame * kFrame,
                    g_measured["heaviest"], g_measured["heaviest, game thread"]);
    return 0;
}
