#pragma once
#include <SDL2/SDL.h>

#include <memory>

namespace engine {

// Presents a part of a window's back buffer, where its context is GLX with
// Mesa's copy of a sub-buffer (X11 with Mesa's drivers, the software
// rasteriser among them): the part goes to the screen, and the back buffer
// keeps every pixel, so the next frame may redraw only what it changes. A
// swap would leave the back buffer undefined and send the whole window.
class GlxPresent {
public:
    // Null when the window's context is not GLX or the driver cannot copy a part.
    static std::unique_ptr<GlxPresent> Create(SDL_Window* window);
    ~GlxPresent();
    GlxPresent(const GlxPresent&) = delete;
    GlxPresent& operator=(const GlxPresent&) = delete;

    // The area in drawable pixels, origin bottom-left (the framebuffer's own).
    void Present(int x, int y, int width, int height);

private:
    GlxPresent() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
