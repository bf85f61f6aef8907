// The cost of the play scene as the stack grows: one fixed step (no drawing)
// and one rendered frame (offscreen, 1080 × 1920) with 10, 1,000 and 10,000
// floors under the character. Tall stacks are built directly: the real scene
// is loaded, a run started, and the boxes are copied from the scene's box
// template and stopped as landed boxes. One more box keeps sliding in from
// the side (sent back before it reaches the character) so every step moves
// a box and asks the physics for the character's contacts.
//
// Both costs must not grow with the stack: the 10,000-floor figure stays
// within 1.3 times the 10-floor one (printed as the ratio lines at the end).
//
// The culling window (game/play/BoxItemCulling): the boxes overlapping the
// camera's view (13 units either side of its centre, about 16 floors) plus 3
// floors beyond each edge, the box the character stands on with the 8 below
// it, every box above it, and any box still moving; everything else is
// switched off, so its animation, its picture and its colliders drop out.
//
// Measured on the 15-core build machine under other work (RelWithDebInfo,
// llvmpipe), medians of 5 repetitions, 10 / 1,000 / 10,000 floors:
//   before the culling:
//     fixed step       9.2 µs / 423 µs / 8,862 µs          ratio 965
//     rendered frame   8.0 ms / 9.2 ms / 19.1 ms real      ratio 2.40
//                      (game thread 0.58 / 1.48 / 11.2 ms)
//   with the culling:
//     fixed step       10.1 µs / 9.5 µs / 9.3 µs           ratio 0.92
//     rendered frame   7.9 ms / 7.6 ms / 8.2 ms real       ratio 1.04
//                      (game thread 0.58 / 0.55 / 0.59 ms)
// Before, every box was animated, synchronised with the physics and walked
// for drawing each frame. A frame's real time is mostly the software
// rasteriser filling the screen, the same at any height.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"

namespace {

using engine::HeadlessApp;

constexpr float kFloor = 1.6f;
constexpr float kSpawnX = 8.5f;
// The slider is sent back to its start before it comes this near the character.
constexpr float kSendBackX = 3.f;

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

bool Ready() {
    return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
           GLOBAL::eInGameState == ED::InGameState::Ready;
}

bool Playing() {
    return GLOBAL::eInGameState == ED::InGameState::Play;
}

BoxItem* NewBox(InGameMgr* mgr, int floor, float x, ED::DirectionType dir) {
    engine::GameObject* go = engine::Instantiate(mgr->m_goBoxItemBase.get(), mgr->m_trnBoxItemRoot.get());
    go->transform()->SetLocalPosition({x, kFloor * static_cast<float>(floor), 0.f});
    go->SetTag(std::string(EnumName(ED::TagType::BoxItem_Add)));
    go->SetActive(true);
    BoxItem* box = go->GetComponent<BoxItem>();
    box->setPlayMove(dir, floor, -x, false);
    mgr->m_listBoxItem.emplace_back(box);
    return box;
}

// The play scene in the middle of a run, the character on top of `floors`
// boxes and one more box on its way in.
struct PlayStack {
    std::unique_ptr<HeadlessApp> app;
    BoxItem* slider = nullptr;

    bool Build(int floors, bool render, double frameSeconds, std::string& why) {
        GLOBAL::eFlowState = ED::FlowState::None;
        GLOBAL::eInGameState = ED::InGameState::None;
        GLOBAL::bIsPause = false;
        BoxPattern::Release();
        HeadlessApp::Config config;
        config.dataDir = std::filesystem::temp_directory_path() / "skyhop-bench-play";
        config.assetsDir = AssetsDir();
        config.width = 1080;
        config.height = 1920;
        config.render = render;
        config.frameSeconds = frameSeconds;
        app = std::make_unique<HeadlessApp>(config);
        if (render && !app->rendering()) {
            why = "no offscreen rendering (EGL surfaceless)";
            return false;
        }
        if (!app->LoadScene("InGame") || !app->StepUntil(Ready, 600)) {
            why = "the play scene did not come up";
            return false;
        }
        InGameMgr* mgr = InGameMgr::Instance();
        mgr->setPlay(nullptr);
        if (!app->StepUntil(Playing, 600)) {
            why = "the countdown did not end";
            return false;
        }
        // No box from the spawner: the stack is ours.
        mgr->setInit_BoxItem();
        mgr->m_bIsBoxRespawn = false;
        mgr->m_fBoxCreateCurTime = 1e9f;
        // Landed boxes a little off each other, as a player's stack stands.
        for (int n = 1; n <= floors; ++n) {
            BoxItem* box = NewBox(mgr, n, kSpawnX, ED::DirectionType::Left);
            box->setColStopMove();
            const float x = 0.08f * static_cast<float>(n * 7 % 11 - 5);
            box->transform()->SetLocalPosition({x, kFloor * static_cast<float>(n), 0.f});
        }
        mgr->m_nCurLandingBoxIndex = floors;
        mgr->setCurFloorPos();
        mgr->m_scrFrontCam->setPlay_MoveCam(kFloor * static_cast<float>(floors), false);
        slider = NewBox(mgr, floors + 1, kSpawnX, ED::DirectionType::Left);
        // Settle: first passes over the new stack, textures uploaded, the
        // rasteriser's shaders made (the first drawn frames are slow).
        for (int i = 0; i < 10; ++i) {
            Step();
            app->Present();
        }
        if (!Playing()) {
            why = "the run ended while settling";
            return false;
        }
        return true;
    }

    void Step() {
        engine::Transform* t = slider->transform();
        const engine::Vector3 p = t->localPosition();
        if (std::fabs(p.x) < kSendBackX)
            t->SetLocalPosition({kSpawnX, p.y, p.z});
        app->Step(1);
    }

    ~PlayStack() {
        app.reset();
        GLOBAL::eFlowState = ED::FlowState::None;
        GLOBAL::eInGameState = ED::InGameState::None;
        BoxPattern::Release();
    }
};

// Every frame is exactly one fixed step long, nothing is drawn.
void BM_PlayFixedStep(benchmark::State& state) {
    PlayStack stack;
    std::string why;
    if (!stack.Build(static_cast<int>(state.range(0)), false, 0.02, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        stack.Step();
    if (!Playing())
        state.SkipWithError("the run ended during the measurement");
}
BENCHMARK(BM_PlayFixedStep)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 60 Hz frame drawn offscreen and waited for, as the window's swap would.
void BM_PlayRenderedFrame(benchmark::State& state) {
    PlayStack stack;
    std::string why;
    if (!stack.Build(static_cast<int>(state.range(0)), true, 1.0 / 60.0, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        stack.Step();
        stack.app->Present();
    }
    if (!Playing())
        state.SkipWithError("the run ended during the measurement");
}
BENCHMARK(BM_PlayRenderedFrame)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints, after the table, each family's tallest-to-shortest ratio of medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.aggregate_name != "median")
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const std::string family = name.substr(0, slash);
            const int floors = std::atoi(name.c_str() + slash + 1);
            m_medians[family][floors] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [family, byFloors] : m_medians) {
            if (byFloors.size() < 2)
                continue;
            const auto& [lowFloors, low] = *byFloors.begin();
            const auto& [highFloors, high] = *byFloors.rbegin();
            std::printf("%s: median %d floors / %d floors = %.2f (flat below 1.3)\n", family.c_str(),
                        highFloors, lowFloors, low > 0 ? high / low : 0.0);
        }
    }

private:
    std::map<std::string, std::map<int, double>> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
    content::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
