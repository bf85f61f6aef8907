#pragma once
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Sprite;

// A sprite stretched over a rectangle with its borders kept at their own size:
// the corners stay as drawn, the edges stretch along one axis, the middle along
// both. World sprites and interface images slice the same way; they differ only
// in how many of their units one border pixel covers.
struct NineSlice {
    // Grid lines of the pieces, left to right and bottom to top, in the
    // rectangle's units: xs[0] is its left edge, xs[3] its right.
    float xs[4] = {};
    float ys[4] = {};
    // Texture coordinates on the same lines. u runs from the left; v from the
    // top of the texture, so vs[0] is the sprite's bottom edge.
    float us[4] = {};
    float vs[4] = {};

    // One piece: its corners and the texture coordinates at those corners.
    struct Piece {
        Vector2 min, max;
        Vector2 uvAtMin, uvAtMax;
        // A piece squeezed to nothing (a zero border, or borders that fill the
        // rectangle) has nothing to draw.
        bool empty() const { return max.x <= min.x || max.y <= min.y; }
    };

    // The slices of `sprite` over `rect`, where `pixelsPerUnit` of the sprite's
    // pixels make one unit of the rectangle. Borders wider or taller together
    // than the rectangle shrink in proportion so that the corners still meet.
    static NineSlice Of(const Sprite& sprite, const Rect& rect, float pixelsPerUnit);

    // Piece `column` (0 left .. 2 right) of row `row` (0 bottom .. 2 top).
    Piece At(int column, int row) const {
        return {{xs[column], ys[row]},
                {xs[column + 1], ys[row + 1]},
                {us[column], vs[row]},
                {us[column + 1], vs[row + 1]}};
    }
};

}  // namespace engine
