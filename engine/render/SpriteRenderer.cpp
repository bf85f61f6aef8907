/*
 * Turns a sprite, its tint, flips and draw mode into world-space geometry for the render queue,
 * and reports the rectangle used for culling. Submit takes one of two paths: a plain quad from
 * BuildQuadOf, with the overlay as a second quad, or a sixteen-vertex mesh when slicing applies.
 * localBounds feeds both the culling rectangle and the sliced mesh, so a change there moves both.
 * GetWorldBounds is const but writes the mutable m_bounds cache.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/NineSlice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
Rect WorldRectOf(const Matrix4x4& m, const Rect& local) {
    const Vector3 c[4] = {m.MultiplyPoint({local.xMin(), local.yMin(), 0.f}),
                          m.MultiplyPoint({local.xMax(), local.yMin(), 0.f}),
                          m.MultiplyPoint({local.xMax(), local.yMax(), 0.f}),
                          m.MultiplyPoint({local.xMin(), local.yMax(), 0.f})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// The mode decides whether the stencil is tested; the reference is set for every interaction and
// has to equal the 1 that SpriteMask::Submit writes.
StencilState StencilFor(SpriteMaskInteraction interaction) {
    StencilState s;
    if (interaction == SpriteMaskInteraction::VisibleInsideMask)
        s.mode = StencilState::Mode::Inside;
    if (interaction == SpriteMaskInteraction::VisibleOutsideMask)
        s.mode = StencilState::Mode::Outside;
    s.ref = 1;
    return s;
}
}  // namespace

Rect SpriteRenderer::localBounds() const {
    if (!m_sprite)
        return {};
    Rect r = m_sprite->bounds();
    if (m_drawMode == SpriteDrawMode::Sliced && m_size.x > 0.f && m_size.y > 0.f) {
        const Vector2 pivot = m_sprite->pivot();
        // The pivot is a fraction of the size: pivot (0.5, 0) with size (4, 2) gives x from -2 to
        // 2 and y from 0 to 2.
        r = {-pivot.x * m_size.x, -pivot.y * m_size.y, m_size.x, m_size.y};
    }
    // A flip mirrors the drawing about the object's origin (the pivot).
    if (m_flipX)
        r.x = -r.xMax();
    // As with x, the old far edge, negated, becomes the near one: y from -1 to 2 turns into -2 to
    // 1, the height unchanged.
    if (m_flipY)
        r.y = -r.yMax();
    return r;
}

bool SpriteRenderer::GetWorldBounds(Rect& out) const {
    // A fully transparent sprite reports no bounds, as if there were nothing to draw; Submit
    // itself does not test alpha.
    if (!m_sprite || m_color.a <= 0.f)
        return false;
    const Transform* t = transform();
    BoundsCache& c = m_bounds;
    // The key must list whatever localBounds reads, or a change to it would leave a stale
    // rectangle. The transform pointer is compared as well as its version because copying a
    // renderer copies this cache too. The sprite pointer is only compared, never followed, so the
    // cache needs no ownership.
    if (c.version != t->version() || c.transform != t || c.sprite != m_sprite.get() || !(c.size == m_size) ||
        c.flipX != m_flipX || c.flipY != m_flipY || c.drawMode != m_drawMode) {
        c = {t,       t->version(), m_sprite.get(), m_size,
             m_flipX, m_flipY,      m_drawMode,     WorldRectOf(t->localToWorldMatrix(), localBounds())};
    }
    out = c.world;
    return true;
}

void SpriteRenderer::BuildQuad(SpriteVertex (&out)[4]) const {
    BuildQuadOf(m_sprite.get(), out);
}

// Takes the sprite as a parameter so that the overlay gets the same transform, flips and tint as
// the main sprite, but its own bounds and uv.
void SpriteRenderer::BuildQuadOf(const Sprite* sprite, SpriteVertex (&out)[4]) const {
    Rect b = sprite ? sprite->bounds() : Rect{};
    Vector2 uv0 = sprite ? sprite->uvMin() : Vector2{0.f, 0.f};
    Vector2 uv1 = sprite ? sprite->uvMax() : Vector2{1.f, 1.f};
    if (sprite) {
        // Only the part that is not clear: the same picture, fewer pixels to fill.
        const Rect d = sprite->drawnPart();
        const Vector2 uvTop{uv0.x + (uv1.x - uv0.x) * d.x, uv1.y + (uv0.y - uv1.y) * d.yMax()};
        const Vector2 uvBottom{uv0.x + (uv1.x - uv0.x) * d.xMax(), uv1.y + (uv0.y - uv1.y) * d.y};
        // Position and uv are cut by the same fractions, so the picture neither shifts nor scales:
        // a drawn part starting at x 0.25 and 0.5 wide keeps the middle half of both.
        b = {b.x + b.width * d.x, b.y + b.height * d.y, b.width * d.width, b.height * d.height};
        uv0 = uvTop;
        uv1 = uvBottom;
    }
    // Flips negate positions and leave the uv alone, mirroring about the pivot; they also reverse
    // the order in which the corners wind.
    const float sx = m_flipX ? -1.f : 1.f;
    const float sy = m_flipY ? -1.f : 1.f;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Color32 c = Color32::From(m_color);
    // uv0 is the sprite's top-left in the texture, uv1 its bottom-right.
    out[0] = {m.MultiplyPoint({b.xMin() * sx, b.yMin() * sy, 0.f}), {uv0.x, uv1.y}, c};
    out[1] = {m.MultiplyPoint({b.xMax() * sx, b.yMin() * sy, 0.f}), {uv1.x, uv1.y}, c};
    out[2] = {m.MultiplyPoint({b.xMax() * sx, b.yMax() * sy, 0.f}), {uv1.x, uv0.y}, c};
    out[3] = {m.MultiplyPoint({b.xMin() * sx, b.yMax() * sy, 0.f}), {uv0.x, uv0.y}, c};
}

void SpriteRenderer::Submit(const RenderView& view, RenderQueue& queue) const {
    if (!m_sprite)
        return;
    DrawState state;
    state.texture = m_sprite->texture();
    state.material = sharedMaterial().get();
    state.stencil = StencilFor(m_maskInteraction);
    const SortKey key = MakeSortKey(view);

    // Without a border or a positive size there is nothing to slice, and the sprite is drawn as a
    // plain quad.
    const bool sliced =
        m_drawMode == SpriteDrawMode::Sliced && m_sprite->hasBorder() && m_size.x > 0.f && m_size.y > 0.f;
    if (!sliced) {
        SpriteVertex quad[4];
        BuildQuad(quad);
        queue.AddQuad(state, key, quad);
        if (m_overlay) {
            // Only the texture differs, so the overlay keeps the same material and mask behaviour;
            // with an equal key, being added second is what places it after the sprite.
            DrawState over = state;
            over.texture = m_overlay->texture();
            BuildQuadOf(m_overlay.get(), quad);
            queue.AddQuad(over, key, quad);
        }
        return;
    }

    // Nine slices: the borders keep their size in units, the middle stretches.
    const NineSlice slice = NineSlice::Of(*m_sprite, localBounds(), m_sprite->pixelsPerUnit());
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Color32 c = Color32::From(m_color);
    SpriteVertex verts[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // localBounds has already mirrored the rectangle, so a flip only reverses which
            // texture column or row each vertex reads: column 0 takes us[3].
            const int ui = m_flipX ? 3 - i : i;
            const int vi = m_flipY ? 3 - j : j;
            verts[j * 4 + i] = {
                m.MultiplyPoint({slice.xs[i], slice.ys[j], 0.f}), {slice.us[ui], slice.vs[vi]}, c};
        }
    // Nine cells of two triangles with three indices each make 54.
    uint16_t indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // v is the cell's lower-left vertex in rows of four, so v + 4 is the one above it: the
            // middle cell has v = 5 and triangles 5, 6, 10 and 5, 10, 9.
            const auto v = static_cast<uint16_t>(j * 4 + i);
            const uint16_t q[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 5),
                                   v, static_cast<uint16_t>(v + 5), static_cast<uint16_t>(v + 4)};
            for (uint16_t k : q)
                indices[n++] = k;
        }
    queue.AddMesh(state, key, verts, indices);
}

}  // namespace engine
