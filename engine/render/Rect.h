#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }

    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Touching edges do not overlap.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    // The smallest rectangle holding both.
    Rect Encapsulate(const Rect& o) const {
        return MinMax(std::min(x, o.x), std::min(y, o.y), std::max(xMax(), o.xMax()),
                      std::max(yMax(), o.yMax()));
    }
    bool operator==(const Rect&) const = default;
};

// A rectangle of whole pixels, x, y from the bottom-left of the render target.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    // The part both cover (empty when they do not meet).
    RectInt Intersect(const RectInt& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    RectInt Union(const RectInt& o) const {
        if (o.empty())
            return *this;
        if (empty())
            return o;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        const int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    long long area() const { return empty() ? 0 : static_cast<long long>(width) * height; }
    bool operator==(const RectInt&) const = default;
};

}  // namespace engine
