/*
 * Runs the SDL side of the frame loop: video start, the OpenGL ES context, the engine's start and
 * stop, layout, events and timing. A derived class calls StartVideo, makes the window, then calls
 * MakeContext and StartEngine, in that order. After that each StepFrame drains SDL's queue into
 * the input and layout state, then runs one engine frame. The destructor undoes as much as was
 * started, so a start that failed halfway needs no cleanup of its own.
 */
#include "engine/platform/sdlbase/SdlAppBase.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// The game is drawn for a phone held upright.
}  // namespace

SdlAppBase::~SdlAppBase() {
    // Set by StartEngine. The engine and the render pipeline are taken down here while the GL
    // context still exists.
    if (m_started) {
        Engine::Reset();
        if (m_renderSystem)
            Engine::RemoveSystem(m_renderSystem);
        RenderPipeline::Reset();
        Runtime::Stop();
        Device::Set(nullptr);
    }
    // Graphics resources go before the context, and the context before its window.
    GraphicsDevice::Shutdown();
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlAppBase::StartVideo(std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and its context are created, so they have to be
    // set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    return true;
}

bool SdlAppBase::MakeContext() {
    if (!m_window)
        return false;
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        return false;
    SDL_GL_MakeCurrent(m_window, m_context);
    return true;
}

bool SdlAppBase::StartEngine(BasicDevice& device, const RuntimeConfig& runtime, std::string& error) {
    Engine::Reset();
    RenderPipeline::Reset();
    // Set before UpdateLayout, which passes the game's size on to the device only when there is
    // one.
    m_device = &device;
    Device::Set(&device);
    UpdateLayout();
    Runtime::Start(runtime);
    // Set before the graphics device is tried: if that fails, the destructor still stops the
    // runtime and clears the device.
    m_started = true;
    if (!GraphicsDevice::Initialize()) {
        error = "the graphics device does not start (see the log)";
        return false;
    }
    m_renderSystem = RenderPipeline::Install();
    return true;
}

void SdlAppBase::UpdateLayout() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_window, &m_drawableW, &m_drawableH);
    // Drawable pixels per window point: 800 pixels across 400 points give 2. A window of zero
    // width gives 1 instead of a division by zero.
    m_pointScale = ww > 0 ? static_cast<float>(m_drawableW) / ww : 1.f;
    const RectInt area = Screen::GameArea(m_drawableW, m_drawableH);
    m_gameX = area.x;
    m_gameY = area.y;
    m_gameW = area.width;
    m_gameH = area.height;
    Screen::SetSize(m_gameW, m_gameH);
    // The insets are the drawable's; the margins around the game area (if
    // any) already keep part of them clear.
    const ScreenInsets d = DrawableInsets();
    // Margins right of and above the game area; y counts from the bottom. With a drawable 2400
    // high and the area at y 240, 1920 high, the top margin is 240: a top inset of 300 leaves 60,
    // one of 100 leaves 0.
    const int right = m_drawableW - m_gameX - m_gameW, top = m_drawableH - m_gameY - m_gameH;
    Screen::SetSafeAreaInsets({std::max(d.left - m_gameX, 0), std::max(d.top - top, 0),
                               std::max(d.right - right, 0), std::max(d.bottom - m_gameY, 0)});
    Input::SetScreenSize(m_gameW, m_gameH);
    if (m_device)
        m_device->SetScreenSize(m_gameW, m_gameH);
    RenderPipeline::SetFramebufferLayout(m_gameX, m_gameY, m_drawableW, m_drawableH);
}

void SdlAppBase::SetPaused(bool paused) {
    // Losing focus and being minimised can both ask for a pause; the game is told only of a
    // change.
    if (paused == m_paused)
        return;
    m_paused = paused;
    Engine::NotifyApplicationFocus(!paused);
    Engine::NotifyApplicationPause(paused);
    OnPauseChanged(paused);
}

KeyCode SdlAppBase::ToKey(SDL_Keycode key) const {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

bool SdlAppBase::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The rest of the queue is still handled; the caller learns of the close from the
                // result.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateLayout();
                // What the window or canvas showed may be gone (uncovered, resized,
                // restored): a still screen is drawn once more.
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        RenderPipeline::InvalidateFrame();
                        break;
                    default:
                        break;
                }
                // Comes after UpdateLayout, so on a resize the derived class sees the new layout.
                OnWindowEvent(e.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key counts as one press, so the system's repeats are dropped.
                if (e.key.repeat)
                    break;
                const KeyCode key = ToKey(e.key.keysym.sym);
                if (key == KeyCode::None)
                    break;
                const bool down = e.type == SDL_KEYDOWN;
                OnKey(key, down);
                Input::QueueKey(key, down);
                break;
            }
            default:
                m_pointers.Handle(e, m_window, PointerLayout());
                break;
        }
    }
    return open;
}

bool SdlAppBase::StepFrame() {
    if (!PumpEvents())
        return false;
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier time and takes 1/60 s. Later steps are capped at 0.25 s, so a
    // stall of 2 s moves the game on by only 0.25 s.
    const double dt = m_lastFrame == 0 ? 1.0 / 60.0
                                       : std::min(static_cast<double>(now - m_lastFrame) /
                                                      static_cast<double>(SDL_GetPerformanceFrequency()),
                                                  0.25);
    m_lastFrame = now;
    Engine::Frame(dt);
    return true;
}

}  // namespace engine
