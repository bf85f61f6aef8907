/*
 * Builds the effect that shows a won puzzle piece: a glow, the piece above it and a burst of
 * sparkles, all at the same height. Glow and piece each get a fade and a growth tween from the two
 * helpers, left switched off. Both sprites therefore begin fully transparent, and the effect
 * component, which receives the two objects and the particle system, has to start things.
 */
#include "game/toolkit/EffectPiece.h"

#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/SpriteRenderer.h"

namespace content::effects {

namespace {

// Fades in quickly, holds, and is gone before the effect is freed at 2 s.
void FadeInAndOut(engine::GameObject* go, float duration) {
    auto* alpha = go->AddComponent<engine::TweenAlpha>();
    alpha->from = 0.f;
    alpha->to = 1.f;
    alpha->duration = duration;
    // Fractions of the duration: for the glow's 1.7 s the alpha is full at about 0.2 s, holds
    // until 1.19 s and is back at 0 at the end. The curve returns to 0 by itself, so no second
    // tween is needed.
    alpha->curve = kit::Curve({{0.f, 0.f}, {0.12f, 1.f}, {0.7f, 1.f}, {1.f, 0.f}});
    alpha->SetEnabled(false);
}

// The shape's values are the share of the way between the two sizes, not sizes themselves, and z
// stays at 1.
void Grow(engine::GameObject* go, float from, float to, float duration,
          const std::vector<std::pair<float, float>>& shape) {
    auto* scale = go->AddComponent<engine::TweenScale>();
    scale->from = {from, from, 1.f};
    scale->to = {to, to, 1.f};
    scale->duration = duration;
    scale->curve = kit::Curve(shape);
    scale->SetEnabled(false);
}

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("Effect_Piece");
    auto* effect = root->AddComponent<EffectPiece>();

    // The glow swells slowly behind the piece.
    engine::SpriteRenderer* glow =
        kit::SpriteObject("Glow", root->transform(), "eff_piece_glow", {0.f, 1.2f, 0.f}, 5);
    // The fade is still off, so without this the glow would show at full strength until it starts.
    glow->SetAlpha(0.f);
    FadeInAndOut(glow->gameObject(), 1.7f);
    Grow(glow->gameObject(), 0.5f, 1.6f, 1.7f, {{0.f, 0.f}, {0.5f, 0.8f}, {1.f, 1.f}});

    // The piece pops out with a little overshoot.
    engine::SpriteRenderer* piece =
        kit::SpriteObject("Piece", root->transform(), "icon_puzzle1", {0.f, 1.2f, 0.f}, 6);
    piece->SetAlpha(0.f);
    FadeInAndOut(piece->gameObject(), 1.6f);
    // A value of 1.12 between 0.2 and 1.2 means a scale of 1.32 at about 0.29 s; it then dips to
    // 1.15 before settling at 1.2.
    Grow(piece->gameObject(), 0.2f, 1.2f, 1.6f, {{0.f, 0.f}, {0.18f, 1.12f}, {0.3f, 0.95f}, {1.f, 1.f}});

    kit::Burst sparkle;
    sparkle.sprite = "eff_spark_star";
    sparkle.count = 14;
    sparkle.shape = engine::ParticleShape::Circle;
    sparkle.radius = 0.5f;
    sparkle.lifeMin = 0.6f;
    sparkle.lifeMax = 1.1f;
    sparkle.speedMin = 1.2f;
    sparkle.speedMax = 2.6f;
    sparkle.sizeMin = 0.18f;
    sparkle.sizeMax = 0.34f;
    // Negative gravity makes the sparkles drift upward instead of falling.
    sparkle.gravity = -0.1f;
    sparkle.randomRotation = true;
    sparkle.spinMin = -180.f;
    sparkle.spinMax = 180.f;
    sparkle.startColor = engine::Color::FromBytes(255, 240, 170);
    sparkle.endColor = {1.f, 1.f, 1.f, 0.f};
    sparkle.grow = {{0.f, 0.4f}, {0.25f, 1.f}, {1.f, 0.6f}};
    engine::ParticleSystem* main =
        kit::BurstObject("Sparkle", root->transform(), sparkle, {0.f, 1.2f, 0.f}, 7);

    effect->ptc_main = main;
    effect->obj_piece = piece->gameObject();
    effect->obj_glow = glow->gameObject();
    return root;
}

}  // namespace

void RegisterEffectPiece() {
    engine::Prefabs::Register(kPiecePath, Build);
}

}  // namespace content::effects
