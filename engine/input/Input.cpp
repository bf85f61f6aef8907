#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Every frame begins with its input fixed; named to the loop as the engine
// loads, before any frame runs.
[[maybe_unused]] const bool kFramesBeginWithInput =
    (Engine::SetInputSteps(&Input::BeginFrame, &Input::Reset), true);

// The keyboard's tap is touch 0, the mouse's touch, as a player tapping
// with either expects the same thing to happen.
constexpr int kKeyboardTapId = 0;
}  // namespace

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        return {};
    return s_touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return button == 0 && s_mouse;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && s_mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && s_mouseUp;
}

bool Input::GetKey(KeyCode key) {
    return s_keys[static_cast<int>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return s_keysDown[static_cast<int>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return s_keysUp[static_cast<int>(key)];
}

void Input::QueuePointer(PointerEvent e) {
    s_pointerQueue.push_back(e);
}
void Input::QueueKey(KeyCode key, bool down) {
    s_keyQueue.emplace_back(key, down);
}

void Input::QueueScroll(float notches, Vector2 position) {
    s_scrollQueued += notches;
    s_scrollPositionQueued = position;
}

void Input::SetScreenSize(int width, int height) {
    s_screenWidth = width;
    s_screenHeight = height;
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the others are stationary until moved.
    s_tracked.erase(std::remove_if(s_tracked.begin(), s_tracked.end(),
                                   [](const Tracked& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s_tracked.end());
    for (Tracked& t : s_tracked) {
        t.lastPosition = t.position;
        t.phase = TouchPhase::Stationary;
    }
    std::fill(std::begin(s_keysDown), std::end(s_keysDown), false);
    std::fill(std::begin(s_keysUp), std::end(s_keysUp), false);
    s_mouseDown = s_mouseUp = false;
    s_scroll = std::exchange(s_scrollQueued, 0.f);
    s_scrollPosition = s_scrollPositionQueued;

    for (auto [key, down] : s_keyQueue) {
        const int k = static_cast<int>(key);
        if (down && !s_keys[k])
            s_keysDown[k] = true;
        if (!down && s_keys[k])
            s_keysUp[k] = true;
        s_keys[k] = down;
    }
    s_keyQueue.clear();

    // A key tap is one touch that begins this frame and ends the next. It
    // is touch 0, like the mouse, so it only happens while the mouse is up,
    // and a real press that comes meanwhile takes the touch over.
    auto queued = [](int id) {
        return std::any_of(s_pointerQueue.begin(), s_pointerQueue.end(),
                           [id](const PointerEvent& e) { return e.id == id; });
    };
    const Vector2 centre(s_screenWidth * 0.5f, s_screenHeight * 0.5f);
    if (s_keyboardTapActive) {
        if (!queued(kKeyboardTapId))
            s_pointerQueue.insert(s_pointerQueue.begin(),
                                  PointerEvent{PointerEvent::Kind::Up, kKeyboardTapId, centre});
        s_keyboardTapActive = false;
    } else if ((GetKeyDown(KeyCode::Space) || GetKeyDown(KeyCode::Return)) && !queued(kKeyboardTapId) &&
               std::none_of(s_tracked.begin(), s_tracked.end(),
                            [](const Tracked& t) { return t.id == kKeyboardTapId; })) {
        s_pointerQueue.insert(s_pointerQueue.begin(),
                              PointerEvent{PointerEvent::Kind::Down, kKeyboardTapId, centre});
        s_keyboardTapActive = true;
    }

    // Whether the last event queued for a pointer is a release: only then
    // does a release of a touch pressed this frame carry to the next frame
    // (a press, release and press again leaves the finger down).
    auto lastIsRelease = [](int id) {
        for (auto it = s_pointerQueue.rbegin(); it != s_pointerQueue.rend(); ++it) {
            if (it->id != id)
                continue;
            if (it->kind == PointerEvent::Kind::Down)
                return false;
            if (it->kind == PointerEvent::Kind::Up || it->kind == PointerEvent::Kind::Cancel)
                return true;
        }
        return false;
    };

    std::vector<PointerEvent> carried;
    for (const PointerEvent& e : s_pointerQueue) {
        auto it =
            std::find_if(s_tracked.begin(), s_tracked.end(), [&](const Tracked& t) { return t.id == e.id; });
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (it == s_tracked.end()) {
                    s_tracked.push_back({e.id, e.position, e.position, TouchPhase::Began});
                } else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                    // Released and pressed again within one frame: the new press wins.
                    *it = {e.id, e.position, e.position, TouchPhase::Began};
                }
                break;
            case PointerEvent::Kind::Move:
                if (it != s_tracked.end() && it->phase == TouchPhase::Began) {
                    // Pressed this frame: the press stays where the finger
                    // came down and the move follows next frame, so a whole
                    // drag within one frame still reads as a drag.
                    carried.push_back(e);
                } else if (it != s_tracked.end() && it->phase != TouchPhase::Ended &&
                           it->phase != TouchPhase::Canceled) {
                    it->position = e.position;
                    it->phase = TouchPhase::Moved;
                }
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                if (it == s_tracked.end())
                    break;
                if (it->phase == TouchPhase::Began) {
                    // Pressed and released within one frame: it still shows
                    // as Began now, so no tap is lost, and ends next frame.
                    if (lastIsRelease(e.id) &&
                        std::none_of(carried.begin(), carried.end(), [&](const PointerEvent& c) {
                            return c.id == e.id &&
                                   (c.kind == PointerEvent::Kind::Up || c.kind == PointerEvent::Kind::Cancel);
                        }))
                        carried.push_back(e);
                } else {
                    it->position = e.position;
                    it->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
        }
    }
    s_pointerQueue = std::move(carried);

    s_touches.clear();
    for (const Tracked& t : s_tracked)
        s_touches.push_back({t.id, t.phase, t.position, t.position - t.lastPosition});

    // The mouse mirrors touch 0.
    auto zero = std::find_if(s_tracked.begin(), s_tracked.end(), [](const Tracked& t) { return t.id == 0; });
    const bool held =
        zero != s_tracked.end() && zero->phase != TouchPhase::Ended && zero->phase != TouchPhase::Canceled;
    s_mouseDown = zero != s_tracked.end() && zero->phase == TouchPhase::Began;
    s_mouseUp = s_mouse && !held;
    s_mouse = held;
    if (zero != s_tracked.end())
        s_mousePosition = zero->position;
}

void Input::Reset() {
    s_touches.clear();
    s_tracked.clear();
    s_pointerQueue.clear();
    s_keyQueue.clear();
    std::fill(std::begin(s_keys), std::end(s_keys), false);
    std::fill(std::begin(s_keysDown), std::end(s_keysDown), false);
    std::fill(std::begin(s_keysUp), std::end(s_keysUp), false);
    s_mouse = s_mouseDown = s_mouseUp = false;
    s_scroll = s_scrollQueued = 0.f;
    s_scrollPosition = s_scrollPositionQueued = {};
    s_keyboardTapActive = false;
}

}  // namespace engine
