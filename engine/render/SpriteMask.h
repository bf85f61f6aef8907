#pragma once
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Marks the stencil with a sprite's shape, where its alpha is above the
// cut-off; sprite renderers that are visible inside (or outside) masks are
// drawn only there (or elsewhere). A camera draws all its masks before its
// sprites, so every mask in view applies to every masked sprite in view.
// Raising the cut-off from 0 to 1 hides, through a mask with an alpha
// gradient, progressively more: the fever picture's reveal runs it backwards.
class SpriteMask : public Renderer {
public:
    SpriteMask() = default;
    SpriteMask(const SpriteMask&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // 0..1: texels with alpha at or below it leave the stencil alone.
    float alphaCutoff() const { return m_alphaCutoff; }
    void SetAlphaCutoff(float cutoff) { m_alphaCutoff = cutoff; }

    bool GetWorldBounds(Rect& out) const override;
    void Submit(const RenderView& view, RenderQueue& queue) const override;

private:
    std::shared_ptr<Sprite> m_sprite;
    float m_alphaCutoff = 0.2f;
};

}  // namespace engine
