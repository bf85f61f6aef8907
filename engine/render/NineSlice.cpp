#include "engine/render/NineSlice.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {

// Two opposite borders that do not fit the length share it in their own proportion.
void FitBorders(float length, float& near, float& far) {
    const float both = near + far;
    if (both > length && both > 0.f) {
        const float k = length / both;
        near *= k;
        far *= k;
    }
}

}  // namespace

NineSlice NineSlice::Of(const Sprite& sprite, const Rect& rect, float pixelsPerUnit) {
    const Vector4 border = sprite.border();  // left, bottom, right, top in pixels
    // A scale that is not positive falls back to the sprite's own.
    const float ppu = pixelsPerUnit > 0.f ? pixelsPerUnit : sprite.pixelsPerUnit();
    float left = border.x / ppu, bottom = border.y / ppu, right = border.z / ppu, top = border.w / ppu;
    FitBorders(rect.width, left, right);
    FitBorders(rect.height, bottom, top);

    NineSlice s;
    s.xs[0] = rect.xMin();
    s.xs[1] = rect.xMin() + left;
    s.xs[2] = rect.xMax() - right;
    s.xs[3] = rect.xMax();
    s.ys[0] = rect.yMin();
    s.ys[1] = rect.yMin() + bottom;
    s.ys[2] = rect.yMax() - top;
    s.ys[3] = rect.yMax();

    // The texture keeps the whole border however much the rectangle squeezed it.
    const Rect pixels = sprite.textureRect();
    const Vector2 topLeft = sprite.uvMin();
    const Vector2 bottomRight = sprite.uvMax();
    const float fx[4] = {0.f, pixels.width > 0.f ? border.x / pixels.width : 0.f,
                         pixels.width > 0.f ? 1.f - border.z / pixels.width : 1.f, 1.f};
    const float fy[4] = {0.f, pixels.height > 0.f ? border.y / pixels.height : 0.f,
                         pixels.height > 0.f ? 1.f - border.w / pixels.height : 1.f, 1.f};
    for (int i = 0; i < 4; ++i) {
        s.us[i] = topLeft.x + (bottomRight.x - topLeft.x) * fx[i];
        s.vs[i] = bottomRight.y + (topLeft.y - bottomRight.y) * fy[i];
    }
    return s;
}

}  // namespace engine
