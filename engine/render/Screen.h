#pragma once

namespace engine {

// The size in pixels of what the game draws into: the letterboxed game area
// of the desktop window, or the offscreen frame. The platform sets it; cameras
// and canvases read it.
class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    // Sizes that are not positive are ignored.
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) {
            s_width = width;
            s_height = height;
        }
    }

private:
    static inline int s_width = 1080;
    static inline int s_height = 1920;
};

}  // namespace engine
