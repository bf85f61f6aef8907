#include "game/toolkit/ScrollTex.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void ScrollTex::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    offset += engine::Vector2(dt * x, dt * y);
    // The renderer's own copy: other sprites sharing the material stay still.
    // Found once, at the first scroll: the renderer may be added after this.
    if (!m_renderer)
        m_renderer = GetComponent<engine::Renderer>();
    if (engine::Renderer* renderer = m_renderer.get())
        if (engine::Material* mat = renderer->material())
            mat->SetMainTextureOffset(offset);
}
