/*
 * Awake prepares a glow material for this sprite, and enabling or disabling swaps it in and out.
 * Update runs a timer up and down, and its fraction of changeTime drives both the gradient colour
 * and the brightness.
 */
#include "game/toolkit/GlowColorRandomizer.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

engine::Color GlowColorRandomizer::Gradient::Evaluate(float t) const {
    if (colorKeys.empty())
        return engine::Color::white();
    if (t <= colorKeys.front().time)
        return colorKeys.front().color;
    // Keys must be in ascending time order, as the first one at or past t ends the search. With
    // keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
    for (size_t i = 1; i < colorKeys.size(); ++i) {
        const Key& a = colorKeys[i - 1];
        const Key& b = colorKeys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return engine::Color::Lerp(a.color, b.color, span > 0.f ? (t - a.time) / span : 1.f);
        }
    }
    return colorKeys.back().color;
}

void GlowColorRandomizer::Awake() {
    sprite = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* sr = sprite.get();
    if (!sr)
        return;
    const std::shared_ptr<engine::Material>& current = sr->sharedMaterial();
    // The clone lets Update write colours without changing other sprites that share the placed
    // material.
    if (current && current->shader() == engine::ShaderKind::Glow) {
        // Placed with a glow already: keep its settings, and fall back to the default sprite look.
        glowEffect = current->Clone();
    } else {
        glowEffect = engine::Material::Create(engine::ShaderKind::Glow, "GlowColorRandomizer");
        m_matPlain = current;
    }
}

void GlowColorRandomizer::OnEnable() {
    if (engine::SpriteRenderer* sr = sprite.get())
        if (glowEffect)
            sr->SetSharedMaterial(glowEffect);
}

void GlowColorRandomizer::OnDisable() {
    if (engine::SpriteRenderer* sr = sprite.get())
        if (sr->sharedMaterial() == glowEffect)
            sr->SetSharedMaterial(m_matPlain);
}

void GlowColorRandomizer::Update() {
    const float dt = engine::Time::deltaTime();
    if (isAdd) {
        timer += dt;
        // The timer turns only after passing an end, so it can briefly stand at 1.02 of 1; the
        // clamp below holds the fraction at 1 meanwhile.
        if (timer > changeTime)
            isAdd = false;
    } else {
        timer -= dt;
        if (timer < 0.f)
            isAdd = true;
    }
    if (!glowEffect)
        return;
    const float f = changeTime > 0.f ? engine::Mathf::Clamp01(timer / changeTime) : 1.f;
    engine::Color c = color.Evaluate(f);
    const engine::SpriteRenderer* sr = sprite.get();
    // The gradient's own alpha is replaced, so the halo fades together with its sprite.
    c.a = sr ? sr->alpha() : 1.f;
    glowEffect->SetColor("_GlowColor", c);
    glowEffect->SetFloat("_GlowBrightness", engine::Mathf::Lerp(brightnessRange.x, brightnessRange.y, f));
}
