#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

// What the effect prefabs share: their sprites, their sorting, and the look
// of a one-shot particle burst.
namespace content::effects::kit {

// Effects draw above the boxes and the character, below the interface.
inline constexpr const char* kLayer = "Effect";

// A sprite of the effect or play-interface atlases (through the sprite
// registry, which knows both); null when missing.
std::shared_ptr<engine::Sprite> Sprite(const std::string& name);

// A child object showing a sprite on the effect layer.
engine::SpriteRenderer* SpriteObject(const char* name, engine::Transform* parent, const std::string& sprite,
                                     engine::Vector3 position = {}, int order = 0, float scale = 1.f);

// A burst that plays once: `count` particles at the start, none after.
struct Burst {
    std::string sprite{};
    int count = 10;
    float lifeMin = 0.5f, lifeMax = 0.8f;
    float speedMin = 2.f, speedMax = 4.f;
    float sizeMin = 0.3f, sizeMax = 0.4f;
    float spinMin = 0.f, spinMax = 0.f;  // degrees a second
    float gravity = 0.f;
    engine::ParticleShape shape = engine::ParticleShape::Point;
    float radius = 0.f;
    float angle = 25.f;
    engine::Vector2 box{1.f, 1.f};
    engine::Color startColor = engine::Color::white();
    engine::Color endColor{1.f, 1.f, 1.f, 0.f};
    // Size over the life as (time, factor) keys; none: constant.
    std::vector<std::pair<float, float>> grow{};
    engine::KeyInterpolation growInterpolation = engine::KeyInterpolation::EaseInOut;
    bool randomRotation = false;
    // Seconds after Play before the burst.
    float delay = 0.f;
    // A looping emitter plays from its start and keeps emitting `rate`
    // particles a second instead of one burst of `count`.
    bool looping = false;
    float rate = 0.f;
};

// Gives a particle system the look of a burst: its emission, lifetimes,
// motion, colours and growth. The sprite, space and sorting stay the caller's.
void ApplyBurst(engine::ParticleSystem* ps, const Burst& look);

// A particle system on a new child object, ready to Play.
engine::ParticleSystem* BurstObject(const char* name, engine::Transform* parent, const Burst& look,
                                    engine::Vector3 position = {}, int order = 0);

// A curve through (time, value) keys, smooth between them.
engine::AnimationCurve Curve(const std::vector<std::pair<float, float>>& keys,
                             engine::KeyInterpolation interpolation = engine::KeyInterpolation::EaseInOut);

}  // namespace content::effects::kit
