#pragma once
#include <memory>
#include <string>

namespace engine {

// A graphics context without a window: EGL on Mesa's surfaceless platform
// (software rendering through llvmpipe unless the environment says
// otherwise), drawing into an offscreen colour + stencil target of a chosen
// size. While it lives the graphics device is active and the target is bound.
class OffscreenContext {
public:
    // Null, with the reason in `error`, when no context can be made.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Waits until everything drawn so far is in the target.
    void Finish();

private:
    OffscreenContext() = default;
    struct Native;
    std::unique_ptr<Native> m_native;
    int m_width = 0;
    int m_height = 0;
    unsigned m_framebuffer = 0;
};

}  // namespace engine
