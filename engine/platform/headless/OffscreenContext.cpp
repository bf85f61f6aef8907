/*
 * Builds an OpenGL ES context with no window or surface and starts the graphics device on it.
 * Create works in a fixed order, since each step needs the one before: display, context made
 * current, graphics device, offscreen target, then contexts for the upload threads. Handles are
 * stored in the object as they are obtained, so when a step fails the destructor can release what
 * exists. The destructor goes the opposite way, ending the device while its context is still
 * there.
 */
#include "engine/platform/headless/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/UploadContext.h"

namespace engine {

namespace {

// The upload thread's context: surfaceless, in the share group of the frame's.
// It is made on that thread, so the frame's context is up without waiting for
// a second one.
class EglUploadContext : public UploadContext {
public:
    EglUploadContext(EGLDisplay display, EGLConfig config, EGLContext share)
        : m_display(display), m_config(config), m_share(share) {}
    ~EglUploadContext() override {
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
    }
    // EGL keeps the bound API per thread, so the binding made in Create does not count here. If
    // the context is created but cannot be made current, this returns false and the destructor
    // still destroys it.
    bool MakeCurrent() override {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        if (!eglBindAPI(EGL_OPENGL_ES_API))
            return false;
        m_context = eglCreateContext(m_display, m_config, m_share, attributes);
        return m_context != EGL_NO_CONTEXT &&
               eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    // Only lets go of the thread: the context itself lives until the destructor. It is unbound
    // first, then EGL's own per-thread state is freed.
    void Release() override {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglReleaseThread();
    }

private:
    EGLDisplay m_display;
    EGLConfig m_config;
    // The frame's context, borrowed to share textures with; it is not destroyed here.
    EGLContext m_share;
    EGLContext m_context = EGL_NO_CONTEXT;
};

}  // namespace

struct OffscreenContext::Native {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
    HeadlessPlatform::Register();
    // Each early return below goes through this. Once ctx exists, returning null also destroys it,
    // and with it whatever was made so far.
    auto fail = [&](std::string why) -> std::unique_ptr<OffscreenContext> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    if (width <= 0 || height <= 0)
        return fail("the size must be positive");
    // Screenshots and render tests compare pixels; the software rasteriser
    // gives the same picture on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);

    // Asked without a display, EGL lists its client extensions, or gives null if it cannot, hence
    // the null test before the search.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("EGL has no surfaceless platform (install libegl-mesa0 and libgl1-mesa-dri)");
    // An extension's function is looked up at run time, as the EGL library need not export it for
    // linking.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return fail("eglGetPlatformDisplayEXT is missing");

    // The constructor is private, so std::make_unique could not call it.
    auto ctx = std::unique_ptr<OffscreenContext>(new OffscreenContext());
    ctx->m_native = std::make_unique<Native>();
    Native& n = *ctx->m_native;
    n.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (n.display == EGL_NO_DISPLAY || !eglInitialize(n.display, &major, &minor))
        return fail("the surfaceless EGL display does not initialise");
    // The bound API decides which kind of context eglCreateContext makes, so this comes before it.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return fail("EGL cannot bind OpenGL ES");

    // Left out, the surface type would default to window support, which a surfaceless display need
    // not offer. No stencil is asked for because drawing goes to the target made below, not to an
    // EGL surface.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_DONT_CARE,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call succeeds even when nothing matches, so the count has to be tested as well.
    if (!eglChooseConfig(n.display, configAttributes, &config, 1, &count) || count < 1)
        return fail("no EGL configuration renders OpenGL ES 3");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    n.context = eglCreateContext(n.display, config, EGL_NO_CONTEXT, contextAttributes);
    if (n.context == EGL_NO_CONTEXT)
        return fail("no OpenGL ES 3.0 context");
    if (!eglMakeCurrent(n.display, EGL_NO_SURFACE, EGL_NO_SURFACE, n.context))
        return fail("the context cannot be made current without a surface");

    // Needs the context current on this thread, as GL calls act on the current one.
    if (!GraphicsDevice::Initialize())
        return fail("the graphics device does not start (see the log)");
    ctx->m_framebuffer = GraphicsDevice::CreateOffscreenTarget(width, height);
    if (!ctx->m_framebuffer)
        return fail("no offscreen target of that size");
    ctx->m_width = width;
    ctx->m_height = height;
    RenderPipeline::SetFramebufferLayout(0, 0, width, height);
    // Atlases go up on a thread of their own; without a second context they
    // go up on this one, which draws the same.
    std::vector<std::unique_ptr<UploadContext>> uploads;
    // These hold only handles for now; each makes its context when its MakeCurrent is called.
    for (int i = 0; i < TextureLoader::kUploadThreads; ++i)
        uploads.push_back(std::make_unique<EglUploadContext>(n.display, config, n.context));
    TextureLoader::SetUploadContexts(std::move(uploads));
    return ctx;
}

OffscreenContext::~OffscreenContext() {
    if (!m_native)
        return;
    // No context means Create stopped before the graphics device was started, so there is nothing
    // to undo. Otherwise the target and the device go first, while the context can still take
    // their GL calls, and it is unbound before it is destroyed.
    if (m_native->context != EGL_NO_CONTEXT) {
        if (m_framebuffer)
            GraphicsDevice::DestroyOffscreenTarget(m_framebuffer);
        GraphicsDevice::Shutdown();
        eglMakeCurrent(m_native->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_native->display, m_native->context);
    }
    // The display stays initialised: Mesa shares it across the process, and a
    // later context (the next test) reuses it.
}

void OffscreenContext::Finish() {
    // glFinish blocks until the drawing is complete, but it needs a current context, so it is
    // skipped when no graphics device is active.
    if (GraphicsDevice::active())
        glFinish();
}

}  // namespace engine
