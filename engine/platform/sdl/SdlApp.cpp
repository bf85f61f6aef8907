#include "engine/platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/device/WindowPlacement.h"
#include "engine/platform/audio/SdlAudio.h"
#include "engine/platform/desktop/DesktopDevice.h"
#include "engine/platform/sdl/GlxPresent.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdlbase/SdlAppBase.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/TextureLoader.h"
#include "engine/render/UploadContext.h"

namespace engine {

namespace {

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

struct SdlApp::Impl : SdlAppBase {
    Config config;
    DesktopDevice device;
    // The window's last size and place out of full screen: what the next
    // start opens with.
    WindowPlacement windowed;
    std::vector<WindowPlacement::Area> displays;
    // The frame is known once the window manager has framed the window.
    bool frameFitted = false;
    // Where the driver can show a part of the back buffer, frames are shown
    // that way and redraw only what changed; otherwise whole, by swapping.
    std::unique_ptr<GlxPresent> partialPresent;

    explicit Impl(Config c) : config(std::move(c)), device(config.identity, config.dataDir) {}
    ~Impl() override {
        if (m_window)
            SavePlacement();
    }

    // The window on the display, its context and the engine in it; false,
    // with the reason, when any of them cannot be had.
    bool Open(Failure& failure, std::string& error) {
        if (!StartVideo(error)) {
            failure = Failure::NoDisplay;
            return false;
        }
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        const bool explicitDriver = chosen && *chosen;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!explicitDriver && driver &&
            (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
            failure = Failure::NoDisplay;
            error = std::string("only SDL's \"") + driver + "\" video driver is available";
            return false;
        }
        // A size asked for wins; otherwise the player's last window, else one that
        // fits the display (a laptop's is often shorter than a phone-shaped 960).
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
                displays.push_back({r.x, r.y, r.w, r.h});
        }
        const WindowPlacement::Area primary =
            displays.empty() ? WindowPlacement::Area{0, 0, 1080, 1920} : displays[0];
        const bool sizeAskedFor = config.width > 0 && config.height > 0;
        const std::optional<WindowPlacement> saved = WindowPlacement::Load(config.dataDir);
        const WindowPlacement place = sizeAskedFor
                                          ? WindowPlacement::Centred(primary, config.width, config.height)
                                      : saved ? WindowPlacement::OnScreen(*saved, displays)
                                              : WindowPlacement::First(primary);
        m_window = SDL_CreateWindow(config.identity.name.c_str(), place.x, place.y, place.width, place.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            failure = Failure::NoDisplay;
            error = SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(m_window, 180, 320);
        windowed = place;
        windowed.fullscreen = false;
        if (saved && saved->fullscreen && !sizeAskedFor)
            SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!MakeContext()) {
            failure = Failure::NoGraphics;
            error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
            return false;
        }
        // With vsync a swap shows whole frames without tearing, and the GPU pays
        // for them. Without it (a virtual display, the software rasteriser) the
        // window shows only the parts a frame redrew, where the driver can copy
        // parts of the back buffer; the pacer keeps the rate either way.
        if (SDL_GL_SetSwapInterval(1) != 0) {
            Debug::LogWarning("SdlApp: no vsync ({})", SDL_GetError());
            partialPresent = GlxPresent::Create(m_window);
        }
        if (!StartEngine(device,
                         {config.dataDir, config.assetsDir, config.seed, config.logToFile, config.identity},
                         error)) {
            failure = Failure::NoGraphics;
            return false;
        }
        RenderPipeline::SetPartialRedraw(partialPresent != nullptr);
        StartUploads();
        PreloadSdlAudio();
        // A window never waits for a decode at a draw; it shows the last whole frame instead.
        TextureLoader::SetWaitAtDraw(false);
        return true;
    }

    // Before the first frame: the start scene's own atlas goes up on the
    // thread as soon as it is decoded, rather than in the game thread's slices
    // over several frames. Without a context (a driver that cannot share),
    // textures go up on this thread.
    void StartUploads() {
        std::vector<std::unique_ptr<UploadContext>> uploads;
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        for (int i = 0; i < TextureLoader::kUploadThreads; ++i) {
            SDL_GLContext made = SDL_GL_CreateContext(m_window);
            // Making it made it current here; the frames go on in the window's own.
            SDL_GL_MakeCurrent(m_window, m_context);
            if (!made) {
                Debug::LogWarning("SdlApp: no context to upload textures on a thread ({})", SDL_GetError());
                break;
            }
            uploads.push_back(std::make_unique<SdlUploadContext>(m_window, made));
        }
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        TextureLoader::SetUploadContexts(std::move(uploads));
    }

    bool IsFullscreen() const { return SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP; }

    void RememberWindowed() {
        if (IsFullscreen() || (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
            return;
        // Window managers place a window by its frame: remembering where the
        // drawing area is would walk the window down a title bar each start.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, &left, nullptr, nullptr) != 0)
            top = left = 0;
        SDL_GetWindowPosition(m_window, &windowed.x, &windowed.y);
        windowed.x -= left;
        windowed.y -= top;
        SDL_GetWindowSize(m_window, &windowed.width, &windowed.height);
    }

    // The title bar is part of the window's height on screen: keep all of the
    // window on its display once the window manager says how tall the bar is.
    void FitFrame() {
        if (frameFitted || IsFullscreen())
            return;
        int top = 0;
        if (SDL_GetWindowBordersSize(m_window, &top, nullptr, nullptr, nullptr) != 0 || top <= 0)
            return;
        frameFitted = true;
        RememberWindowed();
        const WindowPlacement fitted = WindowPlacement::OnScreen(windowed, displays, top);
        if (fitted == windowed)
            return;
        SDL_SetWindowSize(m_window, fitted.width, fitted.height);
        SDL_SetWindowPosition(m_window, fitted.x, fitted.y);
        windowed = fitted;
    }

    void SavePlacement() {
        WindowPlacement p = windowed;
        p.fullscreen = IsFullscreen();
        WindowPlacement::Save(config.dataDir, p);
    }

    KeyCode ToKey(SDL_Keycode key) const override {
        switch (key) {
            case SDLK_F11:
                return KeyCode::F11;
            case SDLK_BACKSPACE:
                return KeyCode::Backspace;
            default:
                return SdlAppBase::ToKey(key);
        }
    }

    void OnKey(KeyCode key, bool down) override {
        if (key != KeyCode::F11 || !down)
            return;
        RememberWindowed();
        SDL_SetWindowFullscreen(m_window, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        UpdateLayout();
    }

    void OnWindowEvent(const SDL_WindowEvent& e) override {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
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
            default:
                break;
        }
    }

    int Run(bool (*keepRunning)()) {
        // The first frame is the first scene's, not an empty one before it; the
        // time its building takes is not the first frame's step.
        SceneManager::LoadPendingNow();
        // Without vsync the swap returns at once; the pacer keeps the loop to the game's rate.
        FramePacer pacer = FramePacer::RealTime();
        while (!device.quitRequested() && (!keepRunning || keepRunning())) {
            if (!StepFrame())
                break;
            // A frame drawn while an atlas it uses is still decoding is not shown:
            // the window keeps the one before rather than show a scene in pieces.
            // A frame equal to the one on screen was not drawn and is not presented.
            const RenderStats& stats = RenderPipeline::lastFrameStats();
            const bool presented = stats.drawn && stats.texturesNotReady == 0;
            if (presented)
                Present(stats.damageRects);
            // A hidden or minimised window does not block on vsync, and neither does a
            // frame not presented: an uncapped game is held to 60 frames a second
            // there rather than spin, ticking on until something changes.
            const bool hidden = SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
            const int target = device.targetFrameRate();
            pacer.EndFrame((hidden || !presented || partialPresent) && target <= 0 ? 60 : target);
        }
        return 0;
    }

    void Present(const std::vector<RectInt>& parts) {
        if (!partialPresent) {
            SDL_GL_SwapWindow(m_window);
            return;
        }
        for (const RectInt& r : parts)
            partialPresent->Present(r.x, r.y, r.width, r.height);
    }
};

std::unique_ptr<SdlApp> SdlApp::Create(Config config, Failure& failure, std::string& error) {
    failure = Failure::None;
    SdlPlatform::Register();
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

    auto app = std::unique_ptr<SdlApp>(new SdlApp());
    app->m_impl = std::make_unique<Impl>(std::move(config));
    if (!app->m_impl->Open(failure, error))
        return nullptr;
    return app;
}

SdlApp::~SdlApp() = default;

bool SdlApp::LoadScene(const std::string& name) {
    return SceneManager::LoadScene(name);
}

int SdlApp::Run(bool (*keepRunning)()) {
    return m_impl->Run(keepRunning);
}

}  // namespace engine
