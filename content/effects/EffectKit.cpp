/*
 * Turns compact descriptions into ready child objects for the effect prefabs: a sprite or a
 * particle emitter, both on the shared effect sorting layer. A particle child goes through two
 * stages: ApplyBurst copies the look's numbers onto the system, then BurstObject adds the sprite,
 * world space and sorting that ApplyBurst leaves to its caller. Curve serves the growth keys here
 * as well as tweens and clips built elsewhere. No state is kept between calls; sprites come from
 * the SpriteManager singleton.
 */
#include "content/effects/EffectKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/SpriteManager.h"

namespace content::effects::kit {

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return SpriteManager::Instance()->GetSprite(name);
}

engine::SpriteRenderer* SpriteObject(const char* name, engine::Transform* parent, const std::string& sprite,
                                     engine::Vector3 position, int order, float scale) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale({scale, scale, 1.f});
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(Sprite(sprite));
    sr->SetSortingLayerName(kLayer);
    sr->SetSortingOrder(order);
    return sr;
}

engine::ParticleSystem* BurstObject(const char* name, engine::Transform* parent, const Burst& look,
                                    engine::Vector3 position, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ApplyBurst(ps, look);
    ps->sprite = Sprite(look.sprite);
    // In world space, particles already in the air keep their course when the emitter's object
    // moves.
    ps->simulationSpace = engine::ParticleSpace::World;
    ps->SetSortingLayerName(kLayer);
    ps->SetSortingOrder(order);
    return ps;
}

void ApplyBurst(engine::ParticleSystem* ps, const Burst& look) {
    // A one-shot look never starts by itself: its owner has to call Play.
    ps->playOnAwake = look.looping;
    ps->looping = look.looping;
    ps->duration = look.looping ? 2.f : 0.1f;
    ps->startDelay = look.delay;
    ps->rateOverTime = look.rate;
    // A looping look leaves the system's existing burst list untouched. Its count still enters the
    // particle cap below: count 10, rate 10 and lifeMax 0.5 give 10 + 5 + 4 = 19.
    if (!look.looping)
        ps->bursts = {engine::ParticleBurst{0.f, look.count}};
    // A looping emitter holds what a lifetime of its rate brings, and a few
    // more for the frame in which old ones die as new ones come.
    ps->maxParticles = look.count + (look.looping ? static_cast<int>(look.rate * look.lifeMax) + 4 : 0);
    ps->startLifetimeMin = look.lifeMin;
    ps->startLifetimeMax = look.lifeMax;
    ps->startSpeedMin = look.speedMin;
    ps->startSpeedMax = look.speedMax;
    ps->startSizeMin = look.sizeMin;
    ps->startSizeMax = look.sizeMax;
    ps->angularVelocityMin = look.spinMin;
    ps->angularVelocityMax = look.spinMax;
    if (look.randomRotation) {
        ps->startRotationMin = 0.f;
        ps->startRotationMax = 360.f;
    }
    ps->gravityModifier = look.gravity;
    ps->shape = look.shape;
    ps->radius = look.radius;
    ps->angle = look.angle;
    ps->boxSize = look.box;
    ps->colorOverLifetimeStart = look.startColor;
    ps->colorOverLifetimeEnd = look.endColor;
    // Without growth keys the system keeps the size curve it already has; it is not reset.
    if (!look.grow.empty())
        ps->sizeOverLifetime = Curve(look.grow, look.growInterpolation);
}

engine::AnimationCurve Curve(const std::vector<std::pair<float, float>>& keys,
                             engine::KeyInterpolation interpolation) {
    engine::AnimationCurve curve;
    for (const auto& [t, v] : keys)
        curve.AddKey(engine::Keyframe(t, v, interpolation));
    return curve;
}

}  // namespace content::effects::kit
