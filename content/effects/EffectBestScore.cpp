#include "game/toolkit/EffectBestScore.h"

#include <string>

#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/EffectFlash.h"

namespace content::effects {

namespace {

// The line is 14.8 units long (the width of the play view); this many pieces
// break off along it.
constexpr int kPieces = 14;
constexpr float kLineLength = 14.8f;

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("Effect_BestScore");
    auto* effect = root->AddComponent<EffectBestScore>();

    // A glare along the line as it breaks: it flares up and is gone, and stays
    // shown but spent until the next burst.
    engine::SpriteRenderer* glare = kit::SpriteObject("Line", root->transform(), "eff_bestscore_line", {}, 9);
    glare->SetColor(engine::Color::FromBytes(255, 250, 214));
    auto* fade = glare->gameObject()->AddComponent<engine::TweenAlpha>();
    fade->from = 1.f;
    fade->to = 0.f;
    fade->duration = 0.35f;
    fade->SetEnabled(false);
    auto* swell = glare->gameObject()->AddComponent<engine::TweenScale>();
    swell->from = {1.f, 1.f, 1.f};
    swell->to = {1.04f, 3.5f, 1.f};
    swell->duration = 0.35f;
    swell->curve = kit::Curve({{0.f, 0.f}, {1.f, 1.f}});
    swell->SetEnabled(false);
    glare->gameObject()->AddComponent<EffectFlash>();
    glare->gameObject()->SetActive(false);

    // The pieces: no colliders, so they fly through the boxes and the character.
    for (int i = 0; i < kPieces; ++i) {
        const float x = -kLineLength * 0.5f + (i + 0.5f) * (kLineLength / kPieces);
        const std::string sprite = "eff_bestscore_piece" + std::to_string(i % 6 + 1);
        engine::SpriteRenderer* sr = kit::SpriteObject(("Piece" + std::to_string(i)).c_str(),
                                                       root->transform(), sprite, {x, 0.f, 0.f}, 10);
        auto* body = sr->gameObject()->AddComponent<engine::Rigidbody2D>();
        body->SetMass(1.f);
        body->SetGravityScale(2.f);
        body->SetAngularDrag(0.3f);
        sr->gameObject()->SetActive(false);
        effect->list_rigidbody.emplace_back(body);
    }

    effect->obj_line = glare->gameObject();
    return root;
}

}  // namespace

void RegisterEffectBestScore() {
    engine::Prefabs::Register(kBestScorePath, Build);
}

}  // namespace content::effects
