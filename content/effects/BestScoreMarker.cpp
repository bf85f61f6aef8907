/*
 * Builds the best-score marker prefab, a root with the marker component over a line and a label,
 * and hands both objects to that component with the label's two tweens set up but switched off.
 */
#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/BestScore.h"

namespace content::effects {

namespace {

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("BestScore");
    auto* marker = root->AddComponent<BestScore>();

    engine::SpriteRenderer* line = kit::SpriteObject("Line", root->transform(), "eff_bestscore_line", {}, 1);

    // The label sits on the line at the left edge; passing it floats it up
    // three units while it fades.
    engine::SpriteRenderer* txt =
        kit::SpriteObject("Txt", root->transform(), "eff_bestscore_text", {0.f, 0.75f, 0.f}, 2);
    auto* fade = txt->gameObject()->AddComponent<engine::TweenAlpha>();
    fade->from = 1.f;
    fade->to = 0.f;
    fade->duration = 1.2f;
    // Holds the fade back at first: 0.35 of 1.2 s is 0.42 s, where the curve reads 0.1 and the
    // alpha is still 0.9.
    fade->curve = kit::Curve({{0.f, 0.f}, {0.35f, 0.1f}, {1.f, 1.f}});
    fade->SetEnabled(false);
    auto* rise = txt->gameObject()->AddComponent<engine::TweenPosition>();
    // Same length as the fade, so the two end together when they are started together.
    rise->duration = 1.2f;
    rise->curve = kit::Curve({{0.f, 0.f}, {1.f, 1.f}});
    rise->SetEnabled(false);

    marker->obj_txt = txt->gameObject();
    marker->obj_line = line->gameObject();
    return root;
}

}  // namespace

void RegisterBestScoreMarker() {
    engine::Prefabs::Register(kBestScoreMarkerPath, Build);
}

}  // namespace content::effects
