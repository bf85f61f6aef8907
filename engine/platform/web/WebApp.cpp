#include "engine/platform/web/WebApp.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlPointers.h"
#include "engine/platform/web/WebDevice.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {
// The game is drawn for a phone held upright.
constexpr int kAspectW = 9;
constexpr int kAspectH = 16;

// The page's side (skyhop_web.js): flushing the data folder to IndexedDB,
// telling the page the first frame is up and how long frames take, showing
// why the game cannot run.
// clang-format off: these bodies are JavaScript.
EM_JS(void, web_flush_data, (), {
    if (Module.skyhopFlushData)
        Module.skyhopFlushData();
});
EM_JS(void, web_first_frame, (), {
    if (Module.skyhopFirstFrame)
        Module.skyhopFirstFrame();
});
EM_JS(void, web_show_failure, (const char* text), {
    if (Module.skyhopShowFailure)
        Module.skyhopShowFailure(UTF8ToString(text));
});
// How many flushes of the data folder IndexedDB refused (full, blocked, gone).
EM_JS(int, web_flush_failures, (), { return Module.skyhopFlushFailures | 0; });
// The scene on screen, for the page (and the browser tests, which wait on it).
EM_JS(void, web_scene, (const char* name), { Module.skyhopScene = UTF8ToString(name); });
// The last few hundred frames' cost on the game thread, in milliseconds.
EM_JS(void, web_frame_time, (double ms), {
    const times = Module.skyhopFrameMs || (Module.skyhopFrameMs = []);
    times.push(ms);
    if (times.length > 600)
        times.shift();
});
// clang-format on

KeyCode ToKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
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
}  // namespace

struct WebApp::Impl {
    Config config;
    WebDevice device;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int renderSystem = 0;
    bool started = false;
    bool firstFrameShown = false;
    // The game area inside the drawable, in drawable pixels, y from the bottom.
    int gameX = 0, gameY = 0, gameW = 0, gameH = 0;
    int drawableW = 0, drawableH = 0;
    float pointScale = 1.f;  // drawable pixels per CSS pixel
    bool hidden = false;
    bool unfocused = false;
    bool paused = false;
    double lastTime = 0;
    std::string sceneName;
    SdlPointers pointers;

    explicit Impl(Config c) : config(std::move(c)), device(config.identity) {}

    void UpdateLayout() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
        pointScale = ww > 0 ? static_cast<float>(drawableW) / ww : 1.f;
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

    SdlPointers::Layout PointerLayout() const { return {pointScale, drawableH, gameX, gameY}; }

    // A hidden tab and a lost focus pause alike, as a phone's app switcher does.
    void RefreshPause() {
        const bool p = hidden || unfocused;
        if (p == paused)
            return;
        paused = p;
        Engine::NotifyApplicationFocus(!p);
        Engine::NotifyApplicationPause(p);
        // What the pause wrote (and the log) is safe before the tab may be closed.
        if (p)
            web_flush_data();
    }

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            UpdateLayout();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            unfocused = true;
                            RefreshPause();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            unfocused = false;
                            RefreshPause();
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
                    if (key != KeyCode::None)
                        Input::QueueKey(key, e.type == SDL_KEYDOWN);
                    break;
                }
                default:
                    pointers.Handle(e, window, PointerLayout());
                    break;
            }
        }
    }

    int reportedFlushFailures = 0;

    void Frame() {
        PumpEvents();
        const double now = emscripten_get_now();
        // A tab coming back from the background counts as one slow frame, not a leap.
        const double dt = lastTime > 0 ? std::min((now - lastTime) / 1000.0, 0.25) : 1.0 / 60.0;
        lastTime = now;
        // A frame that ends in a scene load draws what was there before it:
        // the page's first frame is the first one drawn with the scene.
        const bool drawsScene = !SceneManager::IsLoadPending();
        Engine::Frame(dt);
        web_frame_time(emscripten_get_now() - now);
        // Building a scene (and loading what it needs) is not play: the
        // scene's first frame is one frame long, so nothing leaps past its start.
        if (!drawsScene)
            lastTime = 0;
        if (drawsScene && !firstFrameShown) {
            firstFrameShown = true;
            web_first_frame();
        }
        // A save that did not reach IndexedDB is lost when the tab closes: it
        // counts as a failed write, which the game tells the player about.
        const int flushFailures = web_flush_failures();
        for (; reportedFlushFailures < flushFailures; ++reportedFlushFailures)
            FileUtil::NoteFailedSave();
        const Scene* scene = SceneManager::GetActiveScene();
        if (scene && scene->name() != sceneName) {
            sceneName = scene->name();
            web_scene(sceneName.c_str());
        }
    }

    static void FrameThunk(void* self) { static_cast<Impl*>(self)->Frame(); }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* m = static_cast<Impl*>(self);
        m->hidden = e->hidden != 0;
        m->RefreshPause();
        return EM_FALSE;
    }
};

std::unique_ptr<WebApp> WebApp::Create(Config config, Failure& failure, std::string& error) {
    failure = Failure::None;
    WebPlatform::Register();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // Keys go to the game only while the canvas has them, not from the whole page.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = Failure::NoGraphics;
        error = SDL_GetError();
        web_show_failure(error.c_str());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto app = std::unique_ptr<WebApp>(new WebApp());
    app->m_impl = std::make_unique<Impl>(config);
    Impl& m = *app->m_impl;
    // The page sizes the canvas with CSS to the whole window; a resizable
    // high-DPI window follows that size at the device's pixel ratio.
    m.window =
        SDL_CreateWindow(config.identity.name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540,
                         960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m.window)
        m.context = SDL_GL_CreateContext(m.window);
    if (!m.window || !m.context) {
        failure = Failure::NoGraphics;
        error = std::string("this browser gives the page no WebGL 2: ") + SDL_GetError();
        web_show_failure(error.c_str());
        return nullptr;
    }
    SDL_GL_MakeCurrent(m.window, m.context);

    Engine::Reset();
    RenderPipeline::Reset();
    Device::Set(&m.device);
    m.UpdateLayout();
    FileUtil::SetWriteListener(&web_flush_data);
    Runtime::Start({m.device.persistentDataPath(), config.assetsDir, config.seed, true, config.identity});
    m.started = true;
    if (!GraphicsDevice::Initialize()) {
        failure = Failure::NoGraphics;
        error = "the graphics device does not start (see the log)";
        web_show_failure(error.c_str());
        return nullptr;
    }
    m.renderSystem = RenderPipeline::Install();
    // The page shows whatever a frame drew (a window could keep its last whole
    // frame instead): a draw waits for its atlas, which here, without worker
    // threads, means decoding it then (render/TextureLoader).
    TextureLoader::SetWaitAtDraw(true);
    emscripten_set_visibilitychange_callback(&m, EM_FALSE, &Impl::OnVisibility);
    return app;
}

WebApp::~WebApp() {
    if (!m_impl)
        return;
    Impl& m = *m_impl;
    FileUtil::SetWriteListener(nullptr);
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

bool WebApp::LoadScene(const std::string& name) {
    return SceneManager::LoadScene(name);
}

void WebApp::Run() {
    // 0 frames a second: the browser's animation frames, paced to the display.
    // The browser does the pacing the desktop's FramePacer does by sleeping: a
    // page must never sleep on its thread, and needs not.
    emscripten_set_main_loop_arg(&Impl::FrameThunk, m_impl.get(), 0, EM_TRUE);
    std::abort();  // not reached: the loop above unwinds the stack instead of returning
}

}  // namespace engine
