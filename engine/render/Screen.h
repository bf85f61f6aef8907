#pragma once
#include <algorithm>

#include "engine/render/Rect.h"

namespace engine {

// The edges of a screen that the interface stays clear of (a phone's notch,
// its rounded corners, the home bar), in pixels of the screen.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// The size in pixels of what the game draws into: the game area of the
// window or the page, or the offscreen frame. The platform sets it; cameras
// and canvases read it.
//
// The game is drawn for a 9:16 reference (the interface's 1080 × 1920
// canvas); a screen up to 9:21 tall or 3:4 wide is filled all the same (the
// cameras see more of the world, the interface keeps to the safe area), and
// only a screen beyond those gets black margins.
class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;
    // Width over height of the reference, and the tallest and widest shapes filled.
    static constexpr float kReferenceAspect = 9.f / 16.f;
    static constexpr float kTallestAspect = 9.f / 21.f;
    static constexpr float kWidestAspect = 3.f / 4.f;

    static int width() { return s_width; }
    static int height() { return s_height; }
    // Sizes that are not positive are ignored.
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            s_width = width;
            s_height = height;
        }
    }

    // The part of the screen the interface keeps to, in pixels with the
    // origin at the bottom-left: the screen less its insets. Insets that
    // would leave less than half the screen are not believed.
    static Rect safeArea() {
        const ScreenInsets& i = s_insets;
        const float w = static_cast<float>(s_width), h = static_cast<float>(s_height);
        const float left = static_cast<float>(std::max(i.left, 0)),
                    right = static_cast<float>(std::max(i.right, 0));
        const float top = static_cast<float>(std::max(i.top, 0)),
                    bottom = static_cast<float>(std::max(i.bottom, 0));
        if (left + right > w * 0.5f || top + bottom > h * 0.5f)
            return {0.f, 0.f, w, h};
        return {left, bottom, w - left - right, h - top - bottom};
    }
    static ScreenInsets safeAreaInsets() { return s_insets; }
    static void SetSafeAreaInsets(ScreenInsets insets) { s_insets = insets; }

    // The game area inside a drawable of this size, centred, in its pixels
    // with y from the bottom: all of it from 9:21 to 3:4, else the nearest
    // of those shapes.
    static RectInt GameArea(int drawableW, int drawableH) {
        if (drawableW <= 0 || drawableH <= 0)
            return {0, 0, 1, 1};
        int w = drawableW, h = drawableH;
        const float aspect = static_cast<float>(w) / static_cast<float>(h);
        if (aspect > kWidestAspect)
            w = static_cast<int>(static_cast<float>(h) * kWidestAspect + 0.5f);
        else if (aspect < kTallestAspect)
            h = static_cast<int>(static_cast<float>(w) / kTallestAspect + 0.5f);
        w = std::clamp(w, 1, drawableW);
        h = std::clamp(h, 1, drawableH);
        return {(drawableW - w) / 2, (drawableH - h) / 2, w, h};
    }

private:
    static inline int s_width = kReferenceWidth;
    static inline int s_height = kReferenceHeight;
    static inline ScreenInsets s_insets{};
};

}  // namespace engine
