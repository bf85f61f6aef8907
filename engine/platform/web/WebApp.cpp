#include "engine/platform/web/WebApp.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/FileUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/sdlbase/SdlAppBase.h"
#include "engine/platform/web/WebDevice.h"
#include "engine/platform/web/WebImages.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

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
// The screen's safe-area insets in canvas pixels: left, top, right, bottom.
EM_JS(void, web_safe_area, (int* insets), {
    const v = Module.skyhopSafeArea ? Module.skyhopSafeArea() : [ 0, 0, 0, 0 ];
    for (let i = 0; i < 4; i++)
        HEAP32[(insets >> 2) + i] = v[i] | 0;
});
// Whether the game is paused (a hidden tab, a lost focus, a phone on its side).
EM_JS(void, web_paused, (int paused), { Module.skyhopPaused = paused != 0; });
// A phone held on its side, with the page's card asking to turn it up.
EM_JS(int, web_turned, (), { return Module.skyhopTurned ? 1 : 0; });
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
// What the browser tests read of the interface, on request only (the page's
// Module.skyhopLayoutWanted; see tests/web/web.test.mjs): every button shown,
// by its path of object names, with its rectangle in the game area's pixels
// (y up), and the game area's size and safe area. The game never calls it
// unasked, so a player's frames pay nothing for it.
EM_JS(int, web_layout_wanted, (), { return Module.skyhopLayoutWanted ? 1 : 0; });
EM_JS(void, web_layout_begin, (int w, int h, double sx, double sy, double sw, double sh), {
    Module.skyhopLayoutNext =
        {width : w, height : h, safe : {x : sx, y : sy, width : sw, height : sh}, buttons : {}};
});
EM_JS(void, web_layout_button, (const char* path, double x, double y, double w, double h),
      { Module.skyhopLayoutNext.buttons[UTF8ToString(path)] = {x : x, y : y, width : w, height : h}; });
EM_JS(void, web_layout_end, (), {
    Module.skyhopLayout = Module.skyhopLayoutNext;
    Module.skyhopLayoutWanted = false;
});
// clang-format on

std::string PathOf(const Transform* t) {
    std::string path = t->gameObject()->name();
    for (const Transform* p = t->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

void PublishLayout() {
    const Rect safe = Screen::safeArea();
    web_layout_begin(Screen::width(), Screen::height(), safe.x, safe.y, safe.width, safe.height);
    for (Button* button : FindObjectsOfType<Button>()) {
        const auto* rt = button->gameObject()->GetComponent<RectTransform>();
        if (!rt)
            continue;
        const Rect r = rt->rect();
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
        bool first = true;
        for (float x : {r.xMin(), r.xMax()})
            for (float y : {r.yMin(), r.yMax()}) {
                const Vector3 p = rt->transform()->TransformPoint({x, y, 0.f});
                x0 = first ? p.x : std::min(x0, p.x);
                y0 = first ? p.y : std::min(y0, p.y);
                x1 = first ? p.x : std::max(x1, p.x);
                y1 = first ? p.y : std::max(y1, p.y);
                first = false;
            }
        web_layout_button(PathOf(rt->transform()).c_str(), x0, y0, x1 - x0, y1 - y0);
    }
    web_layout_end();
}

}  // namespace

struct WebApp::Impl : SdlAppBase {
    Config config;
    WebDevice device;
    bool firstFrameShown = false;
    bool hidden = false;
    bool unfocused = false;
    bool turned = false;
    ScreenInsets insets;
    std::string sceneName;

    explicit Impl(Config c) : config(std::move(c)), device(config.identity) {}
    ~Impl() override { FileUtil::SetWriteListener(nullptr); }

    // The canvas's context and the engine in it; false, with the reason
    // (which the page shows instead of a blank canvas), when there is none.
    bool Open(Failure& failure, std::string& error) {
        if (!OpenGame(error)) {
            failure = Failure::NoGraphics;
            web_show_failure(error.c_str());
            return false;
        }
        return true;
    }

    bool OpenGame(std::string& error) {
        // Keys go to the game only while the canvas has them, not from the whole page.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (!StartVideo(error))
            return false;
        // The page sizes the canvas with CSS to the whole window; a resizable
        // high-DPI window follows that size at the device's pixel ratio.
        m_window =
            SDL_CreateWindow(config.identity.name.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!MakeContext()) {
            error = std::string("this browser gives the page no WebGL 2: ") + SDL_GetError();
            return false;
        }
        FileUtil::SetWriteListener(&web_flush_data);
        // Before the first atlas loads: they come as WebP, which the browser decodes.
        InstallWebImages();
        if (!StartEngine(device,
                         {device.persistentDataPath(), config.assetsDir, config.seed, true, config.identity},
                         error))
            return false;
        // The page shows whatever a frame drew (a window could keep its last whole
        // frame instead): a draw waits for its atlas, which here, without worker
        // threads, means taking the browser's decoded picture then.
        TextureLoader::SetWaitAtDraw(true);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &Impl::OnVisibility);
        return true;
    }

    // Backspace is the back key too: a phone's back gesture does not reach a page.
    KeyCode ToKey(SDL_Keycode key) const override {
        return key == SDLK_BACKSPACE ? KeyCode::Escape : SdlAppBase::ToKey(key);
    }

    void OnWindowEvent(const SDL_WindowEvent& e) override {
        if (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            unfocused = e.event == SDL_WINDOWEVENT_FOCUS_LOST;
            RefreshPause();
        }
    }

    // A hidden tab and a lost focus pause alike, as a phone's app switcher
    // does; so does a phone on its side, under the card asking to turn it.
    void RefreshPause() { SetPaused(hidden || unfocused || turned); }

    ScreenInsets DrawableInsets() const override { return insets; }

    // The page's safe area and orientation change without a window event
    // that says so (a rotation, a browser's bars): both are read every frame.
    void FollowPage() {
        int v[4] = {0, 0, 0, 0};
        web_safe_area(v);
        const ScreenInsets now{v[0], v[1], v[2], v[3]};
        if (now != insets) {
            insets = now;
            UpdateLayout();
        }
        const bool nowTurned = web_turned() != 0;
        if (nowTurned != turned) {
            turned = nowTurned;
            RefreshPause();
        }
    }

    // What the pause wrote (and the log) is safe before the tab may be closed.
    void OnPauseChanged(bool paused) override {
        web_paused(paused ? 1 : 0);
        if (paused)
            web_flush_data();
    }

    int reportedFlushFailures = 0;

    void Frame() {
        // The page is about to reload onto the data folder as it is on disk
        // (an imported save): the game in memory must write nothing more.
        if (device.restarting())
            return;
        // A frame that ends in a scene load draws what was there before it:
        // the page's first frame is the first one drawn with the scene.
        const bool drawsScene = !SceneManager::IsLoadPending();
        FollowPage();
        const double start = emscripten_get_now();
        StepFrame();
        web_frame_time(emscripten_get_now() - start);
        // Building a scene (and loading what it needs) is not play: the
        // scene's first frame is one frame long, so nothing leaps past its start.
        if (!drawsScene)
            ForgetClock();
        // The page keeps the first frame's picture: it must be a frame drawn,
        // since one equal to the last is not drawn into the canvas at all.
        if (drawsScene && !firstFrameShown && RenderPipeline::lastFrameStats().drawn) {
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
        if (web_layout_wanted())
            PublishLayout();
        // Between frames, where the game's answer to it runs whole.
        device.DeliverPickedFile();
    }

    static void FrameThunk(void* self) { static_cast<Impl*>(self)->Frame(); }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* m = static_cast<Impl*>(self);
        // A pause would have the game save what it holds over what is reloaded.
        if (m->device.restarting())
            return EM_FALSE;
        m->hidden = e->hidden != 0;
        m->RefreshPause();
        return EM_FALSE;
    }
};

std::unique_ptr<WebApp> WebApp::Create(Config config, Failure& failure, std::string& error) {
    failure = Failure::None;
    WebPlatform::Register();
    auto app = std::unique_ptr<WebApp>(new WebApp());
    app->m_impl = std::make_unique<Impl>(std::move(config));
    if (!app->m_impl->Open(failure, error))
        return nullptr;
    return app;
}

WebApp::~WebApp() = default;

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
