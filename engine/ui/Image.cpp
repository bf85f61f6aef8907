/*
 * Turns a sprite and a fill setting into the vertices of an interface element. Setters store a
 * value and mark the mesh dirty; the rebuild then comes through OnPopulateMesh into BuildMesh,
 * which picks the plain, nine-slice or filled geometry. The plain and filled builders work in
 * fractions of the rectangle, from the bottom-left, and use the same fractions for positions and
 * for texture coordinates, so cutting the shape cuts the picture without stretching it. Without a
 * sprite the texture frame is the whole 0..1 square.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/NineSlice.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The interface counts a hundred canvas units per world unit of a sprite.
constexpr float kReferencePixelsPerUnit = 100.f;

// Texture coordinates grow downwards while rectangle fractions grow upwards, so At turns y over:
// with the default frame, At(0, 0) gives (0, 1), the bottom-left texel corner.
struct UvFrame {
    Vector2 topLeft{0.f, 0.f};
    Vector2 bottomRight{1.f, 1.f};
    // fx from the left, fy from the bottom of the sprite, 0..1.
    Vector2 At(float fx, float fy) const {
        return {topLeft.x + (bottomRight.x - topLeft.x) * fx,
                bottomRight.y + (topLeft.y - bottomRight.y) * fy};
    }
};

UvFrame FrameOf(const Sprite* s) {
    UvFrame f;
    if (s) {
        f.topLeft = s->uvMin();
        f.bottomRight = s->uvMax();
    }
    return f;
}

// Where a ray from `c` (in the unit square) in direction `d` leaves the square.
Vector2 RayToSquareEdge(Vector2 c, Vector2 d) {
    float t = 1e30f;
    // A nearly axis-parallel direction skips the sides it runs along. cos(90°) in floats is a tiny
    // non-zero number, and from a centre on the square's edge it could otherwise give t = 0 and
    // leave the ray at its start.
    if (std::fabs(d.x) > 1e-6f) {
        const float tx = ((d.x > 0.f ? 1.f : 0.f) - c.x) / d.x;
        if (tx >= 0.f)
            t = std::min(t, tx);
    }
    if (std::fabs(d.y) > 1e-6f) {
        const float ty = ((d.y > 0.f ? 1.f : 0.f) - c.y) / d.y;
        if (ty >= 0.f)
            t = std::min(t, ty);
    }
    if (t > 1e29f)
        t = 0.f;
    return {Mathf::Clamp01(c.x + d.x * t), Mathf::Clamp01(c.y + d.y * t)};
}

// Brings an angle into 0..360; fmod keeps the sign, so -45 needs the extra turn to become 315.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    return a < 0.f ? a + 360.f : a;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (m_sprite == sprite)
        return;
    m_sprite = std::move(sprite);
    SetVerticesDirty();
}

// Unlike SetSprite and SetFillAmount, this marks the mesh dirty even when the value is unchanged.
void Image::SetType(Type type) {
    m_type = type;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
    m_fillMethod = method;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so going from 1 to 1.2 rebuilds nothing, and BuildFilled can
    // rely on 0..1.
    amount = Mathf::Clamp01(amount);
    if (amount == m_fillAmount)
        return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    m_fillOrigin = origin;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool on) {
    m_fillClockwise = on;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    m_preserveAspect = on;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool on) {
    m_fillCenter = on;
    SetVerticesDirty();
}

Vector2 Image::nativeSize() const {
    if (!m_sprite)
        return {};
    const Rect r = m_sprite->textureRect();
    // A 64-pixel sprite at 50 pixels per unit is 128 canvas units wide.
    const float k = kReferencePixelsPerUnit / m_sprite->pixelsPerUnit();
    return {r.width * k, r.height * k};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!m_sprite || !rt)
        return;
    const Vector2 size = nativeSize();
    // With both anchors at one point the size delta is the size itself, not an addition to the
    // parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
    SetVerticesDirty();
}

const Texture* Image::mainTexture() const {
    return m_sprite ? m_sprite->texture() : nullptr;
}

void Image::OnPopulateMesh(VertexHelper& vh, const Rect& r, float) {
    BuildMesh(vh, r);
}

void Image::BuildMesh(VertexHelper& vh, const Rect& r) const {
    switch (m_type) {
        case Type::Simple:
            BuildSimple(vh, r);
            break;
        case Type::Sliced:
            // BuildSliced dereferences the sprite, so a missing one must go to BuildSimple, as
            // does a sprite without a border.
            if (m_sprite && m_sprite->hasBorder())
                BuildSliced(vh, r);
            else
                BuildSimple(vh, r);
            break;
        case Type::Filled:
            BuildFilled(vh, r);
            break;
    }
}

// The largest rectangle of the sprite's proportions inside `r`. A square sprite in a 200 by 100
// rectangle with a central pivot (x = -100) becomes 100 wide at x = -50.
Rect Image::DrawingRect(const Rect& r) const {
    if (!m_preserveAspect || !m_sprite)
        return r;
    const Vector2 native = nativeSize();
    if (native.x <= 0.f || native.y <= 0.f || r.width <= 0.f || r.height <= 0.f)
        return r;
    const float spriteRatio = native.x / native.y;
    const float rectRatio = r.width / r.height;
    Rect out = r;
    // Shrinks the long side, keeping the rectangle's pivot where it was.
    const Vector2 pivot{r.width != 0.f ? -r.x / r.width : 0.5f, r.height != 0.f ? -r.y / r.height : 0.5f};
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y = r.y + (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::BuildSimple(VertexHelper& vh, const Rect& r) const {
    const Rect d = DrawingRect(r);
    const UvFrame f = FrameOf(m_sprite.get());
    // Only the part of the sprite that is not clear: the same picture, fewer pixels to fill.
    const Rect p = m_sprite ? m_sprite->drawnPart() : Rect{0.f, 0.f, 1.f, 1.f};
    const Vector2 lo{d.x + d.width * p.x, d.y + d.height * p.y};
    const Vector2 hi{d.x + d.width * p.xMax(), d.y + d.height * p.yMax()};
    vh.AddRectQuad(lo, hi, f.At(p.x, p.y), f.At(p.xMax(), p.yMax()));
}

void Image::BuildSliced(VertexHelper& vh, const Rect& r) const {
    // Passes sprite pixels per canvas unit, the inverse of the factor in nativeSize.
    // Preserve-aspect plays no part here: the slices span the full rectangle.
    const NineSlice slice = NineSlice::Of(*m_sprite, r, m_sprite->pixelsPerUnit() / kReferencePixelsPerUnit);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !m_fillCenter)
                continue;
            const NineSlice::Piece piece = slice.At(x, y);
            if (piece.empty())
                continue;
            vh.AddRectQuad(piece.min, piece.max, piece.uvAtMin, piece.uvAtMax);
        }
    }
}

void Image::BuildFilled(VertexHelper& vh, const Rect& r) const {
    if (m_fillAmount <= 0.f)
        return;
    const Rect d = DrawingRect(r);
    const UvFrame f = FrameOf(m_sprite.get());
    auto pos = [&](Vector2 n) { return Vector2{d.x + d.width * n.x, d.y + d.height * n.y}; };
    const float a = m_fillAmount;

    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        // A fill of 0.25 from the far end sets the near edge to 0.75, so the last quarter is drawn
        // with the last quarter of the texture.
        Vector2 n0{0.f, 0.f}, n1{1.f, 1.f};
        const bool fromFar = m_fillOrigin == 1;
        if (m_fillMethod == FillMethod::Horizontal) {
            if (fromFar)
                n0.x = 1.f - a;
            else
                n1.x = a;
        } else {
            if (fromFar)
                n0.y = 1.f - a;
            else
                n1.y = a;
        }
        vh.AddRectQuad(pos(n0), pos(n1), f.At(n0.x, n0.y), f.At(n1.x, n1.y));
        return;
    }

    // Radial: a fan about a centre, from a start direction through `sweep` degrees.
    Vector2 centre{0.5f, 0.5f};
    float inward = 0.f, range = 360.f, start = 0.f;
    // Wraps any origin, negative ones too, into the tables' 0..3: -1 becomes 3 and 5 becomes 1.
    const int o = ((m_fillOrigin % 4) + 4) % 4;
    if (m_fillMethod == FillMethod::Radial90) {
        static const Vector2 corners[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        // Degrees, counter-clockwise from the right, pointing from the centre into the square: the
        // middle of the range the fill covers.
        static const float inwards[4] = {45.f, -45.f, -135.f, 135.f};
        centre = corners[o];
        inward = inwards[o];
        range = 90.f;
    } else if (m_fillMethod == FillMethod::Radial180) {
        static const Vector2 edges[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
        static const float inwards[4] = {90.f, 0.f, -90.f, 180.f};
        centre = edges[o];
        inward = inwards[o];
        range = 180.f;
    }
    const float dir = m_fillClockwise ? -1.f : 1.f;
    if (m_fillMethod == FillMethod::Radial360) {
        static const float starts[4] = {-90.f, 0.f, 90.f, 180.f};
        start = starts[o];
    } else {
        // Clockwise starts at the counter-clockwise end of the range and the other way round.
        start = inward - dir * range * 0.5f;
    }
    const float sweep = range * a;

    auto boundaryAt = [&](float deg) {
        const float rad = deg * Mathf::Deg2Rad;
        return RayToSquareEdge(centre, {std::cos(rad), std::sin(rad)});
    };
    struct Corner {
        // Degrees turned from the start, in the direction of the fill.
        float rel;
        Vector2 n;
    };
    Corner inside[4];
    int count = 0;
    static const Vector2 squareCorners[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    for (const Vector2& c : squareCorners) {
        const Vector2 v = c - centre;
        // A corner that is the centre itself has no direction and is already the fan's first
        // vertex.
        if (v.sqrMagnitude() < 1e-8f)
            continue;
        const float deg = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
        const float rel = WrapDegrees((deg - start) * dir);
        // Corners on either boundary are left out, since the boundary points add them already.
        if (rel > 1e-3f && rel < sweep - 1e-3f)
            inside[count++] = {rel, c};
    }
    // The rim must follow the sweep, or the fan's triangles would overlap; the corners are visited
    // in a fixed order, so they are sorted here.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && inside[j].rel < inside[j - 1].rel; --j)
            std::swap(inside[j], inside[j - 1]);

    // The helper may already hold vertices, so the indices count from here.
    const int base = vh.vertexCount();
    vh.AddVert(pos(centre), f.At(centre.x, centre.y));
    const Vector2 first = boundaryAt(start);
    vh.AddVert(pos(first), f.At(first.x, first.y));
    for (int i = 0; i < count; ++i)
        vh.AddVert(pos(inside[i].n), f.At(inside[i].n.x, inside[i].n.y));
    const Vector2 last = boundaryAt(start + dir * sweep);
    vh.AddVert(pos(last), f.At(last.x, last.y));
    // Rim points without the centre; n of them make n - 1 triangles.
    const int rim = vh.vertexCount() - base - 1;
    for (int i = 1; i < rim; ++i)
        vh.AddTriangle(base, base + i, base + i + 1);
}

}  // namespace engine
