// Apart from the window's code: X11's headers define names (None, Bool,
// KeyCode) that the engine's own use.
#include "engine/platform/sdl/GlxPresent.h"

#include <SDL2/SDL_syswm.h>

#include <cstring>

namespace engine {

namespace {
// GLX's, looked up through SDL: the program links no GLX of its own.
using QueryExtensionsString = const char* (*)(Display*, int);
using GetCurrentContext = void* (*)();
using CopySubBuffer = void (*)(Display*, ::Window, int, int, int, int);

bool HasExtension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}
}  // namespace

struct GlxPresent::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    CopySubBuffer copy = nullptr;
};

std::unique_ptr<GlxPresent> GlxPresent::Create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    // A context made through EGL on X11 has no GLX context current.
    auto current = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto query = reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!current || !query || !copy || !current())
        return nullptr;
    Display* display = info.info.x11.display;
    if (!HasExtension(query(display, DefaultScreen(display)), "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    auto made = std::unique_ptr<GlxPresent>(new GlxPresent());
    made->m_impl = std::make_unique<Impl>();
    made->m_impl->display = display;
    made->m_impl->window = info.info.x11.window;
    made->m_impl->copy = copy;
    return made;
}

GlxPresent::~GlxPresent() = default;

void GlxPresent::Present(int x, int y, int width, int height) {
    // The copy flushes the context's drawing first.
    m_impl->copy(m_impl->display, m_impl->window, x, y, width, height);
}

}  // namespace engine
