#pragma once
#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/BasicDevice.h"
#include "engine/input/Input.h"
#include "engine/platform/sdlbase/SdlPointers.h"
#include "engine/render/Screen.h"

namespace engine {

// What an application on an SDL window with an OpenGL ES 3.0 context does on
// every platform that has one (the desktop's window, the browser's canvas):
// the video start, the engine's start on the window's device and its stop,
// the game's area inside the drawable, the pause, and the frame: the
// events, the time step, the engine's step. A platform's app adds how its
// window is made and kept, its keys, and who calls the frames.
class SdlAppBase {
public:
    virtual ~SdlAppBase();
    SdlAppBase(const SdlAppBase&) = delete;
    SdlAppBase& operator=(const SdlAppBase&) = delete;

protected:
    SdlAppBase() = default;

    // SDL's pointer hints (touches are not mice, the mouse is a touch), its
    // video and the context's attributes. False, with SDL's reason, when the
    // video does not start.
    static bool StartVideo(std::string& error);
    // The GL context of `m_window`, made current. False when there is none.
    bool MakeContext();
    // Sets `device` as the current one, lays the game out, starts the runtime
    // on it and the graphics in the context. False, with the reason, when the
    // graphics do not start; the destructor stops what did.
    bool StartEngine(BasicDevice& device, const RuntimeConfig& runtime, std::string& error);

    // The game's area in the drawable (Screen::GameArea): all of it from a
    // 9:21 to a 3:4 shape, beyond those the rest is black margin.
    void UpdateLayout();
    SdlPointers::Layout PointerLayout() const { return {m_pointScale, m_drawableH, m_gameX, m_gameY}; }
    // Tells the game that it lost or got back the player; nothing when unchanged.
    void SetPaused(bool paused);
    bool paused() const { return m_paused; }

    // One frame: the events, then the engine's step by the time since the
    // last frame (at most a quarter second: a stall counts as one slow frame,
    // not a leap). False, with nothing stepped, once the window was closed.
    bool StepFrame();
    // The next frame counts as one ordinary frame, whatever time passed: a
    // scene's building is not play.
    void ForgetClock() { m_lastFrame = 0; }

    // The key a platform reads from SDL's; None for the ones the game does not take.
    virtual KeyCode ToKey(SDL_Keycode key) const;
    // What a platform does at a key before the game hears of it.
    virtual void OnKey(KeyCode, bool /*down*/) {}
    // What a platform does at a window event, after a new size is laid out.
    virtual void OnWindowEvent(const SDL_WindowEvent&) {}
    // After the pause changed.
    virtual void OnPauseChanged(bool /*paused*/) {}
    // The drawable's edges that the interface stays clear of, in drawable
    // pixels; a window has none.
    virtual ScreenInsets DrawableInsets() const { return {}; }

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;

private:
    // False when the window was closed.
    bool PumpEvents();

    BasicDevice* m_device = nullptr;
    int m_renderSystem = 0;
    // The engine runs on this window's device and runtime: the teardown owes
    // them a stop even when the graphics never came up.
    bool m_started = false;
    bool m_paused = false;
    // The game area inside the drawable, in drawable pixels, y from the bottom.
    int m_gameX = 0, m_gameY = 0, m_gameW = 0, m_gameH = 0;
    int m_drawableW = 0, m_drawableH = 0;
    float m_pointScale = 1.f;  // drawable pixels per window point (high-DPI)
    // SDL's performance counter at the last frame; 0 before the first.
    uint64_t m_lastFrame = 0;
    SdlPointers m_pointers;
};

}  // namespace engine
