// The cost of drawing a frame: 2,000 moving sprites from two atlases at
// 1080 × 1920 offscreen (update, collecting, culling, sorting, batching,
// submission to the driver), against the same loop with a camera that only
// clears and presents. The software rasteriser works on its own threads, so
// the CPU time here is the game thread's; real time includes waiting for it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace engine;

// Sways its object sideways, so every transform changes every frame.
class Sway : public Behaviour {
public:
    float phase = 0.f;
    float baseX = 0.f;
    void Update() override {
        phase += Time::deltaTime() * 2.f;
        Vector3 p = transform()->localPosition();
        p.x = baseX + std::sin(phase) * 0.3f;
        transform()->SetLocalPosition(p);
    }
};

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

void AddCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0.f, 0.f, -10.f});
    go->AddComponent<Camera>()->SetOrthographicSize(9.6f);
}

void BuildSprites(int count) {
    AddCamera();
    auto boxes = SpriteAtlas::Load("[Atlas]/Atlas_Box");
    auto effects = SpriteAtlas::Load("Atlas/Effect Atlas");
    if (!boxes || !effects)
        return;
    std::vector<std::shared_ptr<Sprite>> boxSprites(boxes->sprites().begin(), boxes->sprites().begin() + 28);
    std::vector<std::shared_ptr<Sprite>> effectSprites(effects->sprites().begin(),
                                                       effects->sprites().begin() + 20);
    for (int i = 0; i < count; ++i) {
        // Three in four are boxes in the stack's layer, the rest effects above
        // them; one in ten lies above the view (the part of the stack that
        // scrolled away) and is culled.
        const bool box = i % 4 != 0;
        GameObject* go = GameObject::Create("s");
        const float y = i % 10 == 0 ? Random::Range(12.f, 40.f) : Random::Range(-9.f, 9.f);
        go->transform()->SetPosition({Random::Range(-5.f, 5.f), y, Random::Range(0.f, 1.f)});
        go->transform()->SetLocalScale({0.4f, 0.4f, 1.f});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(box ? boxSprites[i % boxSprites.size()] : effectSprites[i % effectSprites.size()]);
        r->SetSortingLayerName(box ? "Default" : "Effect");
        r->SetSortingOrder(box ? 0 : i % 3);
        auto* s = go->AddComponent<Sway>();
        s->baseX = go->transform()->position().x;
        s->phase = static_cast<float>(i);
    }
}

std::unique_ptr<HeadlessApp> MakeApp(bool render) {
    HeadlessApp::Config config;
    config.dataDir = std::filesystem::temp_directory_path() / "skyhop-bench-render";
    config.assetsDir = AssetsDir();
    config.width = 1080;
    config.height = 1920;
    config.render = render;
    auto app = std::make_unique<HeadlessApp>(config);
    SceneManager::RegisterScene("BenchSprites", [](Scene&) { BuildSprites(2000); });
    SceneManager::RegisterScene("BenchClearOnly", [](Scene&) { AddCamera(); });
    return app;
}

void Report(benchmark::State& state) {
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = stats.quads;
    state.counters["culled"] = stats.renderersCulled;
}

// Each frame is waited for, as the window's swap would, so real time is the
// whole frame including the rasteriser.
void RunFrames(benchmark::State& state, const char* scene) {
    auto app = MakeApp(true);
    if (!app->rendering()) {
        state.SkipWithError("no offscreen rendering (EGL surfaceless)");
        return;
    }
    app->LoadScene(scene);
    app->Step(3);  // textures uploaded, lists settled
    for (auto _ : state) {
        app->Step(1);
        app->Present();
    }
    Report(state);
}

void BM_Frame2000Sprites(benchmark::State& state) {
    RunFrames(state, "BenchSprites");
}
BENCHMARK(BM_Frame2000Sprites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FrameClearAndPresentOnly(benchmark::State& state) {
    RunFrames(state, "BenchClearOnly");
}
BENCHMARK(BM_FrameClearAndPresentOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The engine's own share: the same frame with no device, so everything up to
// the draw runs (update, collecting, culling, sorting, batching) and nothing after.
void BM_Frame2000SpritesNoDevice(benchmark::State& state) {
    auto app = MakeApp(false);
    const int system = RenderPipeline::Install();
    app->LoadScene("BenchSprites");
    app->Step(3);
    for (auto _ : state)
        app->Step(1);
    Report(state);
    Engine::RemoveSystem(system);
}
BENCHMARK(BM_Frame2000SpritesNoDevice)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
