// The cost of the frame loop itself: objects with an empty Update, and one
// fixed step, so game code can be measured against a known floor.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace {

class EmptyUpdate : public engine::Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class EmptyFixedUpdate : public engine::Behaviour {
public:
    void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};

// No callbacks at all: such objects should cost nothing per frame.
class Inert : public engine::Behaviour {};

template <typename T>
void Populate(int count) {
    for (int i = 0; i < count; ++i)
        engine::GameObject::Create("o")->AddComponent<T>();
}

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    engine::Engine::Reset();
    Populate<EmptyUpdate>(static_cast<int>(state.range(0)));
    // Half a fixed step per frame keeps fixed steps out of this figure.
    for (auto _ : state)
        engine::Engine::Frame(0.01);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithInertBehaviours(benchmark::State& state) {
    engine::Engine::Reset();
    Populate<Inert>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine::Engine::Frame(0.01);
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameWithInertBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OneFixedStep(benchmark::State& state) {
    engine::Engine::Reset();
    Populate<EmptyFixedUpdate>(static_cast<int>(state.range(0)));
    // Every frame is exactly one fixed step long.
    for (auto _ : state)
        engine::Engine::Frame(0.02);
    engine::Engine::Reset();
}
BENCHMARK(BM_OneFixedStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
