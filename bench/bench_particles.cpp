// One frame's simulation and submission of 2,000 live particles, the heaviest
// effect load the run produces at once with margin to spare.
#include <benchmark/benchmark.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"

namespace {

void BM_TwoThousandParticles(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Random::InitState(1);
    std::vector<engine::ParticleSystem*> systems;
    // Ten systems of two hundred, as ten landing effects in flight.
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* go = engine::GameObject::Create("ptc");
        go->SetActive(false);
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->looping = true;
        ps->duration = 1.f;
        ps->maxParticles = 200;
        ps->rateOverTime = 400.f;
        ps->startLifetimeMin = ps->startLifetimeMax = 5.f;
        ps->gravityModifier = 0.5f;
        go->SetActive(true);
        for (int k = 0; k < 60; ++k)
            ps->Simulate(1.f / 60.f);
        systems.push_back(ps);
    }
    int live = 0;
    for (auto* ps : systems)
        live += ps->particleCount();
    engine::RenderQueue queue;
    for (auto _ : state) {
        queue.Clear();
        for (auto* ps : systems) {
            ps->Simulate(1.f / 60.f);
            ps->Submit(engine::RenderView{}, queue);
        }
        queue.Build();
        benchmark::DoNotOptimize(queue.batches().data());
    }
    state.counters["particles"] = live;
    engine::Engine::Reset();
}
BENCHMARK(BM_TwoThousandParticles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
