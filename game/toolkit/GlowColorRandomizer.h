#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

// A halo that breathes: the sprite draws with an additive glow material whose
// colour walks back and forth along a gradient and whose brightness swings
// between two values, over `changeTime` seconds each way.
class GlowColorRandomizer : public engine::Behaviour {
public:
    // Colours at positions 0..1, blended linearly between keys.
    struct Gradient {
        struct Key {
            float time = 0.f;
            engine::Color color;
        };
        std::vector<Key> colorKeys;
        // White when there are no keys; the end colours beyond the ends.
        engine::Color Evaluate(float t) const;
    };

    // The sprite's glow: a Glow material of its own.
    std::shared_ptr<engine::Material> glowEffect;
    engine::Ref<engine::SpriteRenderer> sprite;
    Gradient color;
    engine::Vector2 brightnessRange;
    float changeTime = 1.f;
    float timer = 0.f;
    bool isAdd = true;

    // Takes the sprite renderer and gives it its glow material.
    void Awake() override;
    // Enabling shows the halo; disabling puts the plain sprite back.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> m_matPlain;
};
