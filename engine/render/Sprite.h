#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Texture;

// A piece of a texture with a pivot and a scale: what a sprite renderer or an
// interface image draws.
class Sprite {
public:
    // `rect` in texture pixels with x, y the top-left corner as the atlas
    // records it; `pivot` 0..1 from the sprite's bottom-left; `border` the
    // nine-slice margins in pixels (left, bottom, right, top); `trim` the part
    // of `rect` outside which every pixel is clear, in the same pixels (the
    // whole rect when not given). A `tight` sprite has only its trim in the
    // texture: the rest of `rect` may hold other sprites, so every quad of it
    // is cut to its drawn part.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          Vector4 border = {}, std::string name = "Sprite",
                                          std::optional<Rect> trim = std::nullopt, bool tight = false);

    const std::string& name() const { return m_name; }
    Texture* texture() const { return m_texture.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return m_texture; }
    // Pixels of the texture, top-left origin.
    Rect textureRect() const { return m_rect; }
    Vector2 pivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector4 border() const { return m_border; }
    bool hasBorder() const { return m_border.x > 0 || m_border.y > 0 || m_border.z > 0 || m_border.w > 0; }

    // Size in world units (pixels / pixels per unit).
    Vector2 size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }
    // The quad in the sprite's own units, the pivot at the origin.
    Rect bounds() const;
    // Texture coordinates of the sprite's corners: u from the left, v from the
    // top of the texture; uvMin is the sprite's top-left, uvMax its bottom-right.
    Vector2 uvMin() const;
    Vector2 uvMax() const;
    // The part of the sprite a plain quad needs to draw, as fractions of it
    // from its bottom-left: the rest is clear, so a quad cut to this part
    // draws the same picture over fewer pixels. {0, 0, 1, 1} for a whole sprite.
    Rect drawnPart() const { return m_drawnPart; }
    bool tight() const { return m_tight; }

    // The sprite's pixels, RGBA rows top row first (width × height × 4 bytes),
    // copied from a readable texture; empty otherwise.
    std::vector<uint8_t> CopyPixels() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vector2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = 100.f;
    Vector4 m_border;
    Rect m_drawnPart{0.f, 0.f, 1.f, 1.f};
    bool m_tight = false;
    std::string m_name;
};

}  // namespace engine
