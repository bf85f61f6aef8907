/*
 * Turns a sprite into one quad that writes the stencil, and reports the world rectangle around
 * that sprite. Both methods start from the sprite's bounds and the object's local-to-world matrix;
 * Submit then trims a tight sprite to its drawn part, while GetWorldBounds keeps the full
 * rectangle.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"

namespace engine {

bool SpriteMask::GetWorldBounds(Rect& out) const {
    if (!m_sprite)
        return false;
    const Rect b = m_sprite->bounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Rotation can make any corner the extreme one, so all four are measured: a unit square
    // centred on the origin and turned 45 degrees spans about -0.71 to 0.71 on both axes.
    const Vector3 c[4] = {
        m.MultiplyPoint({b.xMin(), b.yMin(), 0.f}), m.MultiplyPoint({b.xMax(), b.yMin(), 0.f}),
        m.MultiplyPoint({b.xMax(), b.yMax(), 0.f}), m.MultiplyPoint({b.xMin(), b.yMax(), 0.f})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    out = Rect::MinMax(x0, y0, x1, y1);
    return true;
}

void SpriteMask::Submit(const RenderView& view, RenderQueue& queue) const {
    // A cut-off at or above 1 marks nothing: every texel's alpha is at most 1.
    if (!m_sprite || m_alphaCutoff >= 1.f)
        return;
    DrawState state;
    state.texture = m_sprite->texture();
    // Reference 1 must match the one StencilFor gives masked sprites. The setter stores the
    // cut-off unclamped, hence the floor at 0.
    state.stencil = {StencilState::Mode::Write, 1, std::max(0.f, m_alphaCutoff)};
    SortKey key = MakeSortKey(view);
    key.bucket = SortKey::kMaskBucket;
    Rect b = m_sprite->bounds();
    Vector2 uv0 = m_sprite->uvMin();
    Vector2 uv1 = m_sprite->uvMax();
    if (m_sprite->tight()) {
        // Past its drawn part the sprite is clear, under any cut-off, and its
        // texture holds other sprites there.
        const Rect d = m_sprite->drawnPart();
        // The drawn part is in fractions with y up, but v grows downwards: for uv 0..1 and y from
        // 0 to 0.5, top.y is 0.5 and bottom.y is 1.
        const Vector2 top{uv0.x + (uv1.x - uv0.x) * d.x, uv1.y + (uv0.y - uv1.y) * d.yMax()};
        const Vector2 bottom{uv0.x + (uv1.x - uv0.x) * d.xMax(), uv1.y + (uv0.y - uv1.y) * d.y};
        b = {b.x + b.width * d.x, b.y + b.height * d.y, b.width * d.width, b.height * d.height};
        uv0 = top;
        uv1 = bottom;
    }
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const SpriteVertex quad[4] = {{m.MultiplyPoint({b.xMin(), b.yMin(), 0.f}), {uv0.x, uv1.y}, {}},
                                  {m.MultiplyPoint({b.xMax(), b.yMin(), 0.f}), {uv1.x, uv1.y}, {}},
                                  {m.MultiplyPoint({b.xMax(), b.yMax(), 0.f}), {uv1.x, uv0.y}, {}},
                                  {m.MultiplyPoint({b.xMin(), b.yMax(), 0.f}), {uv0.x, uv0.y}, {}}};
    queue.AddQuad(state, key, quad);
}

}  // namespace engine
