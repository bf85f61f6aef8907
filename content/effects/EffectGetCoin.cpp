/*
 * Builds the coin effect prefab: the root holds the effect component and stays on, while its one
 * child carries the sprite, the frame animation and the flight, and starts hidden.
 */
#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TransformInterpolation.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/LumpAnimation.h"
#include "game/toolkit/MovePath.h"

namespace content::effects {

namespace {

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("Effect_GetCoin");
    auto* effect = root->AddComponent<EffectGatCoin>();

    // A spinning coin, hidden until it is played; its flight hides it again.
    engine::SpriteRenderer* sr =
        kit::SpriteObject("Coin", root->transform(), "eff_coin0", {0.f, 1.f, 0.f}, 8, 0.9f);
    engine::GameObject* coin = sr->gameObject();
    auto* spin = coin->AddComponent<LumpAnimation>();
    spin->obj_sprite = sr;
    spin->spriteName = "eff_coin";
    spin->frameStart = 0;
    spin->frameEnd = 5;
    spin->frameLate = 12.f;
    spin->isLoop = true;
    spin->isPlay = true;
    coin->AddComponent<MovePath>();
    // Its flight runs in fixed steps.
    coin->AddComponent<engine::TransformInterpolation>();
    coin->SetActive(false);

    // The effect reaches the sprite, the spin and the flight through this one object. Its rt_goal
    // is not set here; the scene has to fill it in before the coin is played.
    effect->obj_coin = coin;
    return root;
}

}  // namespace

void RegisterEffectGetCoin() {
    engine::Prefabs::Register(kGetCoinPath, Build);
}

}  // namespace content::effects
