/*
 * Builds the landing effect out of three one-shot bursts: dust, stars and dots. The dust system
 * hangs on the root and the other two hang on the dust, so the whole effect forms one tree under
 * ptc_main. Building it plays nothing; the effect component is given the systems and starts them.
 */
#include "game/toolkit/EffectJumpFinish.h"

#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"

namespace content::effects {

namespace {

engine::GameObject* Build() {
    using kit::Burst;
    engine::GameObject* root = engine::GameObject::Create("Effect_JumpFinish");
    auto* effect = root->AddComponent<EffectJumpFinish>();

    // Soft dust puffed out sideways under the feet, in the art's white.
    Burst dust;
    dust.sprite = "eff_dust1";
    dust.count = 8;
    dust.shape = engine::ParticleShape::Cone;
    dust.radius = 0.4f;
    // A cone this wide lets the dust spread almost flat along the ground instead of rising.
    dust.angle = 82.f;
    dust.lifeMin = 0.35f;
    dust.lifeMax = 0.55f;
    dust.speedMin = 0.9f;
    dust.speedMax = 1.9f;
    dust.sizeMin = 0.7f;
    dust.sizeMax = 1.0f;
    dust.randomRotation = true;
    dust.spinMin = -90.f;
    dust.spinMax = 90.f;
    // Factors on the starting size: a puff of 1.0 begins at 0.5, reaches 1.2 at 0.4 of its life
    // and ends at 1.4.
    dust.grow = {{0.f, 0.5f}, {0.4f, 1.2f}, {1.f, 1.4f}};
    dust.endColor = {1.f, 1.f, 1.f, 0.f};
    engine::ParticleSystem* main = kit::BurstObject("Dust", root->transform(), dust, {0.f, 0.05f, 0.f}, 1);

    // Stars and dots jumping up in the box's colour (tinted per landing).
    Burst stars;
    stars.sprite = "eff_spark_star";
    stars.count = 12;
    stars.shape = engine::ParticleShape::Cone;
    stars.angle = 65.f;
    stars.radius = 0.5f;
    stars.lifeMin = 0.45f;
    stars.lifeMax = 0.75f;
    stars.speedMin = 4.f;
    stars.speedMax = 7.f;
    stars.sizeMin = 0.35f;
    stars.sizeMax = 0.55f;
    stars.gravity = 1.2f;
    stars.randomRotation = true;
    stars.spinMin = -360.f;
    stars.spinMax = 360.f;
    stars.grow = {{0.f, 1.f}, {0.7f, 0.9f}, {1.f, 0.3f}};
    stars.endColor = {1.f, 1.f, 1.f, 0.4f};
    engine::ParticleSystem* starPs = kit::BurstObject("Stars", main->transform(), stars, {}, 2);

    // Copied from the stars, so lifetime, gravity, radius, growth and end colour stay shared; a
    // change to those above changes the dots too.
    Burst dots = stars;
    dots.sprite = "eff_spark_round";
    dots.count = 8;
    dots.angle = 80.f;
    dots.speedMin = 2.f;
    dots.speedMax = 4.5f;
    dots.sizeMin = 0.2f;
    dots.sizeMax = 0.32f;
    // Cancels the spin of up to 360 degrees a second that came with the copy.
    dots.spinMin = dots.spinMax = 0.f;
    engine::ParticleSystem* dotPs = kit::BurstObject("Dots", main->transform(), dots, {}, 2);

    effect->ptc_main = main;
    // The dust is left out of this list so that it keeps its white when the others are tinted.
    effect->list_colorPtc = {starPs, dotPs};
    return root;
}

}  // namespace

void RegisterEffectJumpFinish() {
    engine::Prefabs::Register(kJumpFinishPath, Build);
}

}  // namespace content::effects
