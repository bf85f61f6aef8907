#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Renderer;
}

// Scrolls the texture of its object's renderer (a starfield, drifting water)
// by moving the main texture offset of the renderer's own material.
class ScrollTex : public engine::Behaviour {
public:
    // Texture offset speed, texture widths and heights a second.
    float x = 0.f;
    float y = 0.f;
    engine::Vector2 offset{0.f, 0.f};

    void LateUpdate() override;

private:
    engine::Ref<engine::Renderer> m_renderer;
};
