/*
 * Builds a sprite from a texture and a rectangle, then derives its geometry and pixels from the
 * stored values. Create settles the scale and the drawn part once, so later methods use them
 * unchecked. The methods that read the texture handle a null one.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border, std::string name,
                                       std::optional<Rect> trim, bool tight) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->m_texture = std::move(texture);
    s->m_rect = rect;
    s->m_pivot = pivot;
    // size() divides by this, so a zero, negative or NaN scale becomes 100.
    s->m_pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    s->m_border = border;
    s->m_name = std::move(name);
    // Without a trim, or with an empty rect that would divide by zero, the drawn part stays whole
    // and `tight` is dropped. Rect {10, 20, 100, 50} with trim {20, 30, 40, 10} gives {0.1, 0.6,
    // 0.4, 0.2}: the y is (70 - 40) / 50.
    if (trim && rect.width > 0.f && rect.height > 0.f) {
        // Rows of the rect run from its top; fractions from its bottom.
        s->m_drawnPart = {(trim->x - rect.x) / rect.width, (rect.yMax() - trim->yMax()) / rect.height,
                          trim->width / rect.width, trim->height / rect.height};
        s->m_tight = tight;
    }
    return s;
}

Rect Sprite::bounds() const {
    const Vector2 sz = size();
    return {-m_pivot.x * sz.x, -m_pivot.y * sz.y, sz.x, sz.y};
}

Vector2 Sprite::uvMin() const {
    if (!m_texture)
        return {0.f, 0.f};
    return {m_rect.x / m_texture->width(), m_rect.y / m_texture->height()};
}

Vector2 Sprite::uvMax() const {
    if (!m_texture)
        return {1.f, 1.f};
    return {(m_rect.x + m_rect.width) / m_texture->width(), (m_rect.y + m_rect.height) / m_texture->height()};
}

std::vector<uint8_t> Sprite::CopyPixels() const {
    if (!m_texture)
        return {};
    const auto& src = m_texture->GetPixels();
    if (src.empty())
        return {};
    const int x0 = static_cast<int>(std::lround(m_rect.x));
    const int y0 = static_cast<int>(std::lround(m_rect.y));
    const int w = static_cast<int>(std::lround(m_rect.width));
    const int h = static_cast<int>(std::lround(m_rect.height));
    // A rect reaching past the texture yields nothing rather than a partial copy; the row copies
    // below rely on this to stay in range.
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > m_texture->width() || y0 + h > m_texture->height())
        return {};
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int row = 0; row < h; ++row) {
        const uint8_t* from = &src[(static_cast<size_t>(y0 + row) * m_texture->width() + x0) * 4];
        std::copy(from, from + static_cast<size_t>(w) * 4, &out[static_cast<size_t>(row) * w * 4]);
    }
    return out;
}

}  // namespace engine
