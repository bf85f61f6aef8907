/*
 * Builds the effect for a perfect jump from four one-shot bursts. The ring is the main system,
 * with its echo and the glints as children, so they belong to one tree. The line across the box
 * hangs on the root instead and is handed over separately, which lets the effect component treat
 * it apart from the rest.
 */
#include "game/toolkit/EffectPerfectJump.h"

#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"

namespace content::effects {

namespace {

engine::GameObject* Build() {
    using kit::Burst;
    engine::GameObject* root = engine::GameObject::Create("Effect_PerfectJump");
    auto* effect = root->AddComponent<EffectPerfectJump>();

    // One ring that swells out from the box and fades.
    Burst ring;
    ring.sprite = "eff_perfect_ring0";
    ring.count = 1;
    // Equal ends leave nothing to chance: the ring looks the same each time, and with no speed it
    // stays where it appears.
    ring.lifeMin = ring.lifeMax = 0.5f;
    ring.speedMin = ring.speedMax = 0.f;
    ring.sizeMin = ring.sizeMax = 3.2f;
    // On a size of 3.2 this runs from 0.96 through 3.52 at 0.25 s to 4.8 at the end.
    ring.grow = {{0.f, 0.3f}, {0.5f, 1.1f}, {1.f, 1.5f}};
    ring.endColor = {1.f, 1.f, 1.f, 0.f};
    engine::ParticleSystem* main = kit::BurstObject("Ring", root->transform(), ring, {}, 3);

    // A thinner echo of it, a moment later and wider.
    kit::Burst echo = ring;
    echo.sprite = "eff_perfect_ring1";
    echo.delay = 0.08f;
    // With the delay of 0.08 s the echo is gone at 0.53 s, just after the ring at 0.5 s. Its size
    // ends at 3.6 times 1.4, about 5.04, outside the ring's 4.8.
    echo.lifeMin = echo.lifeMax = 0.45f;
    echo.sizeMin = echo.sizeMax = 3.6f;
    echo.grow = {{0.f, 0.4f}, {1.f, 1.4f}};
    kit::BurstObject("Echo", main->transform(), echo, {}, 3);

    // Glints thrown out around the ring.
    Burst glints;
    glints.sprite = "eff_spark_star";
    glints.count = 12;
    glints.shape = engine::ParticleShape::Circle;
    glints.radius = 0.6f;
    glints.lifeMin = 0.4f;
    glints.lifeMax = 0.7f;
    glints.speedMin = 2.5f;
    glints.speedMax = 4.f;
    glints.sizeMin = 0.25f;
    glints.sizeMax = 0.4f;
    glints.randomRotation = true;
    glints.spinMin = -200.f;
    glints.spinMax = 200.f;
    glints.startColor = engine::Color::FromBytes(255, 246, 196);
    glints.endColor = {1.f, 0.95f, 0.6f, 0.f};
    kit::BurstObject("Glints", main->transform(), glints, {}, 4);

    // The bright line across the box just landed on.
    Burst line;
    line.sprite = "eff_perfect_line";
    line.count = 1;
    line.lifeMin = line.lifeMax = 0.5f;
    line.speedMin = line.speedMax = 0.f;
    line.sizeMin = line.sizeMax = 3.6f;
    line.grow = {{0.f, 0.6f}, {0.25f, 1.05f}, {1.f, 1.1f}};
    line.endColor = {1.f, 1.f, 1.f, 0.f};
    // A child of the root, not of the ring, so it is not part of the main tree.
    engine::ParticleSystem* linePs = kit::BurstObject("Line", root->transform(), line, {0.f, 0.f, 0.f}, 3);

    effect->ptc_main = main;
    effect->ptc_line = linePs;
    return root;
}

}  // namespace

void RegisterEffectPerfectJump() {
    engine::Prefabs::Register(kPerfectJumpPath, Build);
}

}  // namespace content::effects
