#include "engine/platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DesktopDevice.h"
#include "engine/device/Device.h"
#include "engine/device/WindowPlacement.h"
#include "engine/input/Input.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/SdlPointers.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/UploadContext.h"

namespace engine {

namespace {
// The game is drawn for a phone held upright.
constexpr int kAspectW = 9;
constexpr int kAspectH = 16;

KeyCode ToKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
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
// The upload thread's context, in the share group of the window's. Current
// on the window too, which it never draws to: X11 needs a drawable for it.
class SdlUploadContext : public UploadContext {
public:
    SdlUploadContext(SDL_Window* window, SDL_GLContext context) : m_window(window), m_context(context) {}
    ~SdlUploadContext() override { SDL_GL_DeleteContext(m_context); }
    bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
    void Release() override { SDL_GL_MakeCurrent(m_window, nullptr); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context;
};

}  // namespace

struct SdlApp::Impl {
    Config config;
    DesktopDevice device;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int renderSystem = 0;
    // The engine runs on this window's device and runtime: the teardown owes
    // them a stop even when the graphics never came up.
    bool started = false;
    // The game area inside the drawable, in drawable pixels, y from the bottom.
    int gameX = 0, gameY = 0, gameW = 0, gameH = 0;
    int drawableW = 0, drawableH = 0;
    float pointScale = 1.f;  // drawable pixels per window point (high-DPI)
    bool paused = false;
    // The window's last size and place out of full screen: what the next
    // start opens with.
    WindowPlacement windowed;
    std::vector<WindowPlacement::Area> displays;
    // The frame is known once the window manager has framed the window.
    bool frameFitted = false;
    SdlPointers pointers;

    explicit Impl(Config c) : config(std::move(c)), device(config.identity, config.dataDir) {}

    // Before the first frame: the start scene's own atlas goes up on the
    // thread as soon as it is decoded, rather than in the game thread's slices
    // over several frames. Without a context (a driver that cannot share),
    // textures go up on this thread.
    void StartUploads() {
        std::vector<std::unique_ptr<UploadContext>> uploads;
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        for (int i = 0; i < TextureLoader::kUploadThreads; ++i) {
            SDL_GLContext made = SDL_GL_CreateContext(window);
            // Making it made it current here; the frames go on in the window's own.
            SDL_GL_MakeCurrent(window, context);
            if (!made) {
                Debug::LogWarning("SdlApp: no context to upload textures on a thread ({})", SDL_GetError());
                break;
            }
            uploads.push_back(std::make_unique<SdlUploadContext>(window, made));
        }
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        TextureLoader::SetUploadContexts(std::move(uploads));
    }

    void UpdateLayout() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        pointScale = ww > 0 ? static_cast<float>(drawableW) / ww : 1.f;
        // The largest 9:16 area that fits; the rest is black margin.
        gameW = std::min(drawableW, drawableH * kAspectW / kAspectH);
        gameH = gameW * kAspectH / kAspectW;
        gameW = std::max(gameW, 1);
        gameH = std::max(gameH, 1);
        gameX = (drawableW - gameW) / 2;
        gameY = (drawableH - gameH) / 2;
        Screen::SetSize(gameW, gameH);
        Input::SetScreenSize(gameW, gameH);
        device.SetScreenSize(gameW, gameH);
        RenderPipeline::SetFramebufferLayout(gameX, gameY, drawableW, drawableH);
    }

    bool IsFullscreen() const { return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

    void RememberWindowed() {
        if (IsFullscreen() || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
            return;
        // Window managers place a window by its frame: remembering where the
        // drawing area is would walk the window down a title bar each start.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0)
            top = left = 0;
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        windowed.x -= left;
        windowed.y -= top;
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }

    // The title bar is part of the window's height on screen: keep all of the
    // window on its display once the window manager says how tall the bar is.
    void FitFrame() {
        if (frameFitted || IsFullscreen())
            return;
        int top = 0;
        if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0 || top <= 0)
            return;
        frameFitted = true;
        RememberWindowed();
        const WindowPlacement fitted = WindowPlacement::OnScreen(windowed, displays, top);
        if (fitted == windowed)
            return;
        SDL_SetWindowSize(window, fitted.width, fitted.height);
        SDL_SetWindowPosition(window, fitted.x, fitted.y);
        windowed = fitted;
    }

    void SavePlacement() {
        WindowPlacement p = windowed;
        p.fullscreen = IsFullscreen();
        WindowPlacement::Save(config.dataDir, p);
    }

    SdlPointers::Layout PointerLayout() const { return {pointScale, drawableH, gameX, gameY}; }

    void SetPaused(bool p) {
        if (p == paused)
            return;
        paused = p;
        Engine::NotifyApplicationFocus(!p);
        Engine::NotifyApplicationPause(p);
    }

    // Returns false when the window was closed.
    bool PumpEvents() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            UpdateLayout();
                            RememberWindowed();
                            break;
                        case SDL_WINDOWEVENT_MOVED:
                            RememberWindowed();
                            break;
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED:
                            FitFrame();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED:
                            SetPaused(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED:
                            SetPaused(false);
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            open = false;
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat)
                        break;
                    const KeyCode key = ToKey(e.key.keysym.sym);
                    if (key == KeyCode::None)
                        break;
                    if (key == KeyCode::F11 && e.type == SDL_KEYDOWN) {
                        RememberWindowed();
                        SDL_SetWindowFullscreen(window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                        UpdateLayout();
                    }
                    Input::QueueKey(key, e.type == SDL_KEYDOWN);
                    break;
                }
                default:
                    pointers.Handle(e, window, PointerLayout());
                    break;
            }
        }
        return open;
    }
};

std::unique_ptr<SdlApp> SdlApp::Create(Config config, Failure& failure, std::string& error) {
    failure = Failure::None;
    SdlPlatform::Register();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // On X11 the ES context comes through GLX (its ES profile) rather than EGL: with
    // Mesa a frame there costs the display server a fraction of what EGL's copies do.
    // The click that brings the window to the front is a tap too: a player
    // coming back to the game taps once, not twice.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Without a display server SDL would fall back to drawing nowhere (its
    // offscreen driver); a window nobody sees is no window.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = chosen && *chosen;
    if (!explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        failure = Failure::NoDisplay;
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // The game takes no typed text, so X's input method need not read the
    // compose table of the player's locale, which it parses whole at start
    // (over 10 ms): the character type of this process is the C locale's. The
    // language the game speaks comes from LC_ALL, LC_MESSAGES or LANG, not this.
    if (!std::getenv("LC_ALL"))
        setenv("LC_CTYPE", "C", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = Failure::NoDisplay;
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!explicitDriver && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        failure = Failure::NoDisplay;
        error = std::string("only SDL's \"") + driver + "\" video driver is available";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto app = std::unique_ptr<SdlApp>(new SdlApp());
    app->m_impl = std::make_unique<Impl>(config);
    Impl& m = *app->m_impl;
    // A size asked for wins; otherwise the player's last window, else one that
    // fits the display (a laptop's is often shorter than a phone-shaped 960).
    std::vector<WindowPlacement::Area> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    const WindowPlacement::Area primary =
        displays.empty() ? WindowPlacement::Area{0, 0, 1080, 1920} : displays[0];
    const std::optional<WindowPlacement> saved = WindowPlacement::Load(config.dataDir);
    WindowPlacement place = config.width > 0 && config.height > 0
                                ? WindowPlacement::Centred(primary, config.width, config.height)
                            : saved ? WindowPlacement::OnScreen(*saved, displays)
                                    : WindowPlacement::First(primary);
    m.window = SDL_CreateWindow(config.identity.name.c_str(), place.x, place.y, place.width, place.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        failure = Failure::NoDisplay;
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(m.window, 180, 320);
    m.windowed = place;
    m.windowed.fullscreen = false;
    m.displays = displays;
    if (saved && saved->fullscreen && !(config.width > 0 && config.height > 0))
        SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        failure = Failure::NoGraphics;
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    if (SDL_GL_SetSwapInterval(1) != 0)
        Debug::LogWarning("SdlApp: no vsync ({})", SDL_GetError());

    Engine::Reset();
    RenderPipeline::Reset();
    Device::Set(&m.device);
    m.UpdateLayout();
    Runtime::Start({config.dataDir, config.assetsDir, config.seed, config.logToFile, config.identity});
    m.started = true;
    if (!GraphicsDevice::Initialize()) {
        failure = Failure::NoGraphics;
        error = "the graphics device does not start (see the log)";
        return nullptr;
    }
    m.renderSystem = RenderPipeline::Install();
    m.StartUploads();
    PreloadSdlAudio();
    // A window never waits for a decode at a draw; it shows the last whole frame instead.
    TextureLoader::SetWaitAtDraw(false);
    return app;
}

SdlApp::~SdlApp() {
    if (!m_impl)
        return;
    Impl& m = *m_impl;
    if (m.window)
        m.SavePlacement();
    if (m.started) {
        Engine::Reset();
        if (m.renderSystem)
            Engine::RemoveSystem(m.renderSystem);
        RenderPipeline::Reset();
        Runtime::Stop();
        Device::Set(nullptr);
    }
    GraphicsDevice::Shutdown();
    if (m.context)
        SDL_GL_DeleteContext(m.context);
    if (m.window)
        SDL_DestroyWindow(m.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlApp::LoadScene(const std::string& name) {
    return SceneManager::LoadScene(name);
}

int SdlApp::Run(bool (*keepRunning)()) {
    Impl& m = *m_impl;
    // The first frame is the first scene's, not an empty one before it; the
    // time its building takes is not the first frame's step.
    SceneManager::LoadPendingNow();
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Without vsync the swap returns at once; the pacer keeps the loop to the game's rate.
    FramePacer pacer = FramePacer::RealTime();
    while (!m.device.quitRequested() && (!keepRunning || keepRunning())) {
        if (!m.PumpEvents())
            break;
        const uint64_t now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a leap.
        const double dt = std::min(static_cast<double>(now - last) / frequency, 0.25);
        last = now;
        Engine::Frame(dt);
        // A frame drawn while an atlas it uses is still decoding is not shown:
        // the window keeps the one before rather than show a scene in pieces.
        if (RenderPipeline::lastFrameStats().texturesNotReady == 0)
            SDL_GL_SwapWindow(m.window);
        // A hidden or minimised window does not block on vsync: an uncapped game
        // is held to 60 frames a second there rather than spin.
        const bool hidden = SDL_GetWindowFlags(m.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        const int target = m.device.targetFrameRate();
        pacer.EndFrame(hidden && target <= 0 ? 60 : target);
    }
    return 0;
}

}  // namespace engine
