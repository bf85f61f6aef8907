/*
 * Fills the view with sprites that drift and turn back at its edges, as a steady drawing load for
 * the benchmark. Build takes the sprites from one atlas and gives each a place and a speed from a
 * fixed random sequence, and a single Drift then moves them all every frame. Two scenes share this
 * code and differ only in the number of sprites.
 */
#include "content/demo/PeerBench.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

namespace {
using namespace engine;

// The scene as the benchmark compares it, and five times as many sprites.
constexpr int kSprites = 2000;
constexpr int kManySprites = 10000;
// The view: 1080 × 1920 pixels at 100 pixels per unit, centred on the origin.
constexpr float kHalfW = 5.4f, kHalfH = 9.6f;

// The same numbers on both sides of the benchmark: a 32-bit LCG.
struct Lcg {
    // The fixed seed makes each build of the scene the same.
    uint32_t state = 12345u;
    // The product is meant to wrap at 32 bits. Only the upper 24 bits are used, as many as a float
    // holds exactly, so the result is at least 0 and always below 1. The first call turns 12345
    // into 87628868, which gives 342300 / 16777216, about 0.0204.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// One behaviour moves every sprite: the scene measures drawing, not callbacks.
class Drift : public Behaviour {
public:
    // Position in units and speed in units per second. The position is kept here, so Update never
    // reads it back from the transform. The pointer does not own the transform, so the sprite
    // objects must outlive the Drift.
    struct Mover {
        Transform* transform;
        float x, y, vx, vy;
    };
    std::vector<Mover> movers;

    void Update() override {
        const float dt = Time::deltaTime();
        for (Mover& m : movers) {
            m.x += m.vx * dt;
            m.y += m.vy * dt;
            if (m.x < -kHalfW || m.x > kHalfW)
                m.vx = -m.vx;
            if (m.y < -kHalfH || m.y > kHalfH)
                m.vy = -m.vy;
            m.transform->SetLocalPosition({m.x, m.y, 0.f});
        }
    }
};

void Build(int count) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(kHalfH);
    cam->SetBackgroundColor(Color::FromBytes(40, 44, 52));

    const std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load("Atlas/Effect Atlas");
    // An empty atlas would make the sprite index below a remainder by zero.
    if (!atlas || atlas->spriteCount() == 0)
        return;
    auto* drift = GameObject::Create("Drift")->AddComponent<Drift>();
    drift->movers.reserve(static_cast<size_t>(count));
    Lcg rng;
    const auto& sprites = atlas->sprites();
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        auto* sr = go->AddComponent<SpriteRenderer>();
        // The atlas's sprites are used in turn, starting over after the last.
        sr->SetSprite(sprites[static_cast<size_t>(i) % sprites.size()]);
        // Values in braces are worked out from left to right, so the draws go to x, y, vx and vy
        // in that order; changing it changes the whole scene. Each draw is spread over -1 to 1 and
        // then scaled: the first, 0.0204, becomes -0.959 and puts x at about -5.18. Speeds stay
        // within 2 units per second on each axis.
        Drift::Mover m{go->transform(), (rng.Next() * 2.f - 1.f) * kHalfW, (rng.Next() * 2.f - 1.f) * kHalfH,
                       (rng.Next() * 2.f - 1.f) * 2.f, (rng.Next() * 2.f - 1.f) * 2.f};
        m.transform->SetLocalPosition({m.x, m.y, 0.f});
        drift->movers.push_back(m);
    }
}

}  // namespace

void RegisterPeerBench() {
    SceneManager::RegisterScene("PeerBench", [](Scene&) { Build(kSprites); });
    SceneManager::RegisterScene("PeerBench10k", [](Scene&) { Build(kManySprites); });
}

}  // namespace content
