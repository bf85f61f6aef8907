#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Pixels, origin at the bottom-left of the screen.
    Vector2 position;
    Vector2 deltaPosition;
};

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    F11,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Count
};

// A raw event from the platform, queued until the next frame begins.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel } kind = Kind::Down;
    int id = 0;
    Vector2 position;  // pixels, origin bottom-left
};

// This frame's touches, mouse and keys. The platform queues raw events; at
// the start of each frame they are folded into touch phases, so the state is
// fixed for the whole frame. Space and Return tap touch 0 at the centre of
// the screen, so the game can be played from a keyboard.
class Input {
public:
    static int touchCount() { return static_cast<int>(s_touches.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return s_touches; }

    // The mouse is touch 0 on desktop; button 0 is the only one the game reads.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition() { return s_mousePosition; }
    // This frame's wheel (or trackpad pinch) movement in notches, positive
    // away from the player (zoom in), and where the pointer stood then.
    static float mouseScrollDelta() { return s_scroll; }
    static Vector2 scrollPosition() { return s_scrollPosition; }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Platform side.
    static void QueuePointer(PointerEvent e);
    static void QueueKey(KeyCode key, bool down);
    // A wheel or pinch movement in notches at a pointer position (pixels, origin bottom-left).
    static void QueueScroll(float notches, Vector2 position);
    static void SetScreenSize(int width, int height);
    // Folds the queued events into this frame's state (step 1 of a frame).
    static void BeginFrame();
    static void Reset();

private:
    struct Tracked {
        int id;
        Vector2 position;
        Vector2 lastPosition;
        TouchPhase phase;
    };
    static inline std::vector<Touch> s_touches;
    static inline std::vector<Tracked> s_tracked;
    static inline std::vector<PointerEvent> s_pointerQueue;
    static inline std::vector<std::pair<KeyCode, bool>> s_keyQueue;
    static inline bool s_keys[static_cast<int>(KeyCode::Count)] = {};
    static inline bool s_keysDown[static_cast<int>(KeyCode::Count)] = {};
    static inline bool s_keysUp[static_cast<int>(KeyCode::Count)] = {};
    static inline bool s_mouse = false, s_mouseDown = false, s_mouseUp = false;
    static inline Vector2 s_mousePosition;
    static inline float s_scroll = 0.f, s_scrollQueued = 0.f;
    static inline Vector2 s_scrollPosition, s_scrollPositionQueued;
    static inline int s_screenWidth = 1080, s_screenHeight = 1920;
    static inline bool s_keyboardTapActive = false;
};

}  // namespace engine
