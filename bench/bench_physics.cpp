// One fixed step of the run's physics: 50 boxes (a top and two sides each,
// 150 static colliders, one box sliding), 50 burst pieces (dynamic bodies with
// a collider each) tumbling onto the boxes' tops, and the landing check's
// overlap query. 200 colliders and 50 bodies in all. The boxes stand side by
// side rather than stacked so the pieces have somewhere to land.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr int kBoxes = 50;
constexpr int kPieces = 50;
constexpr float kStep = 0.02f;

struct Run {
    std::vector<GameObject*> boxes;
    std::vector<Rigidbody2D*> pieces;
    int step = 0;
};

Run Build() {
    Engine::Reset();
    Run run;
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* box = GameObject::Create("box");
        box->SetTag("BoxItem_Add");
        box->transform()->SetPosition({(i - kBoxes / 2) * 2.f, 0.f, 0.f});
        auto* top = box->AddComponent<BoxCollider2D>();
        top->SetSize({2.f, 0.2f});
        top->SetOffset({0.f, 0.8f});
        for (float side : {-0.9f, 0.9f}) {
            GameObject* s = GameObject::Create(side > 0 ? "side_r" : "side_l", box->transform());
            s->SetTag(side > 0 ? "BoxItem_Side_R" : "BoxItem_Side_L");
            s->transform()->SetLocalPosition({side, 0.f, 0.f});
            s->AddComponent<BoxCollider2D>()->SetSize({0.2f, 1.6f});
        }
        run.boxes.push_back(box);
    }
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = GameObject::Create("piece");
        piece->transform()->SetPosition({-5.f + 0.2f * i, 2.f + 0.3f * i, 0.f});
        if (i % 2)
            piece->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
        else
            piece->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
        auto* rb = piece->AddComponent<Rigidbody2D>();
        rb->SetMass(0.2f);
        run.pieces.push_back(rb);
    }
    return run;
}

// What the game does in a step besides the world step: the top box slides,
// the landing check asks what is under the feet, and every 2 s the pieces
// burst again, so they never fall asleep.
void GameStep(Run& run, bool burst) {
    const float x = 60.f + 0.1f * static_cast<float>(run.step % 120);
    run.boxes.back()->transform()->SetPosition({x, 1.8f, 0.f});
    benchmark::DoNotOptimize(Physics2D::OverlapBoxAll({66.f, 2.75f}, {0.6f, 0.3f}, 0.f));
    if (burst && run.step % 100 == 0) {
        for (int i = 0; i < kPieces; ++i) {
            Rigidbody2D* rb = run.pieces[i];
            rb->transform()->SetPosition({-5.f + 0.2f * i, 2.f, 0.f});
            rb->SetVelocity({0.f, 0.f});
            rb->AddForce({-5.f + 0.2f * i, 7.f + 0.1f * i}, ForceMode2D::Impulse);
            rb->AddTorque(i % 2 ? 15.f : -15.f);
        }
    }
    ++run.step;
}

// The whole fixed step as the engine runs it, pieces in the air.
void BM_FixedStepPhysics(benchmark::State& state) {
    Run run = Build();
    for (auto _ : state) {
        GameStep(run, true);
        Engine::Frame(kStep);
    }
    state.counters["colliders"] = 3 * kBoxes + kPieces;
    state.counters["bodies"] = kPieces;
    Engine::Reset();
}
BENCHMARK(BM_FixedStepPhysics)->Unit(benchmark::kMicrosecond);

// The same once the pieces have come to rest on the stack.
void BM_FixedStepPhysicsAtRest(benchmark::State& state) {
    Run run = Build();
    for (int i = 0; i < 600; ++i)
        Engine::Frame(kStep);
    for (auto _ : state) {
        GameStep(run, false);
        Engine::Frame(kStep);
    }
    int sleeping = 0;
    for (Rigidbody2D* rb : run.pieces)
        sleeping += rb->IsSleeping();
    state.counters["sleeping"] = sleeping;
    Engine::Reset();
}
BENCHMARK(BM_FixedStepPhysicsAtRest)->Unit(benchmark::kMicrosecond);

// The landing check's query alone, among the 200 colliders.
void BM_OverlapBoxAll(benchmark::State& state) {
    Run run = Build();
    Physics2D::SyncTransforms();
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D::OverlapBoxAll({0.8f, 0.85f}, {0.6f, 0.3f}, 0.f));
    Engine::Reset();
}
BENCHMARK(BM_OverlapBoxAll)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
