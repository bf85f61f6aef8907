#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// How a sprite renderer treats sprite masks.
enum class SpriteMaskInteraction : uint8_t { None, VisibleInsideMask, VisibleOutsideMask };
// Simple stretches the sprite; Sliced keeps its borders and stretches the middle to `size`.
enum class SpriteDrawMode : uint8_t { Simple, Sliced };

// Draws one sprite at its object's transform.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_sprite = std::move(sprite); }
    // A second sprite drawn over the first, just after it, as if its own
    // renderer stood on the same object in the same place of the order (a
    // badge over a body of the same size); none by default.
    const std::shared_ptr<Sprite>& overlay() const { return m_overlay; }
    void SetOverlay(std::shared_ptr<Sprite> sprite) { m_overlay = std::move(sprite); }
    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }
    SpriteMaskInteraction maskInteraction() const { return m_maskInteraction; }
    void SetMaskInteraction(SpriteMaskInteraction m) { m_maskInteraction = m; }
    SpriteDrawMode drawMode() const { return m_drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { m_drawMode = mode; }
    // Sliced mode: the size in world units before the transform's scale; zero
    // means the sprite's own size.
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }

    // The drawn rectangle in the object's own units (the pivot at the origin).
    Rect localBounds() const;
    bool GetWorldBounds(Rect& out) const override;
    void Submit(const RenderView& view, RenderQueue& queue) const override;

    // The corners of the simple quad in world space (bottom-left,
    // bottom-right, top-right, top-left), with flips applied.
    void BuildQuad(SpriteVertex (&out)[4]) const;

private:
    void BuildQuadOf(const Sprite* sprite, SpriteVertex (&out)[4]) const;

    std::shared_ptr<Sprite> m_sprite;
    std::shared_ptr<Sprite> m_overlay;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
    SpriteMaskInteraction m_maskInteraction = SpriteMaskInteraction::None;
    SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
    Vector2 m_size{0.f, 0.f};

    // The world bounds as last computed, and what they were computed from:
    // most sprites stand still, and culling asks every frame.
    struct BoundsCache {
        const Transform* transform = nullptr;
        uint64_t version = 0;  // the transform's; 0: nothing cached
        const Sprite* sprite = nullptr;
        Vector2 size;
        bool flipX = false, flipY = false;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        Rect world;
    };
    mutable BoundsCache m_bounds;
};

}  // namespace engine
