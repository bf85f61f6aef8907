/*
 * Translates SDL mouse, wheel and finger events into calls on the engine's input queue. Handle
 * sorts each event by type, has ToGame convert its position, and for touches asks FingerSlot for
 * the pointer number. Two things carry over between events: whether the left button is held, and
 * which number each finger holds from its down to its up.
 */
#include "engine/platform/sdlbase/SdlPointers.h"

#include "engine/input/Input.h"

namespace engine {

Vector2 SdlPointers::Layout::ToGame(float wx, float wy) const {
    // Scaling comes before the flip because drawableH is in drawable pixels. With pointScale 2,
    // drawableH 1920, gameX 0 and gameY 100, the point (10, 20) becomes (20, 1780). Nothing is
    // clamped, so points in the margins fall outside the game's area.
    const float px = wx * pointScale;
    const float pyFromBottom = static_cast<float>(drawableH) - wy * pointScale;
    return {px - static_cast<float>(gameX), pyFromBottom - static_cast<float>(gameY)};
}

int SdlPointers::FingerSlot(SDL_FingerID id, bool create) {
    auto it = m_fingers.find(id);
    if (it != m_fingers.end())
        return it->second;
    if (!create)
        return -1;
    int slot = 1;  // 0 is the mouse
    // With 1 and 3 taken, this stops at 2.
    for (;; ++slot) {
        bool used = false;
        for (auto& [f, s] : m_fingers)
            used = used || s == slot;
        if (!used)
            break;
    }
    m_fingers[id] = slot;
    return slot;
}

bool SdlPointers::Handle(const SDL_Event& e, SDL_Window* window, const Layout& layout) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse echo is dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return true;
            m_mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            Input::QueuePointer(
                {m_mouseDown ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                 layout.ToGame(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            return true;
        case SDL_MOUSEMOTION:
            // Hovering is consumed without queueing: moves count only during a press.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
                return true;
            Input::QueuePointer(
                {PointerEvent::Kind::Move, 0,
                 layout.ToGame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            return true;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel turns the other way.
            float notches = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            if (notches != 0.f)
                Input::QueueScroll(notches, layout.ToGame(static_cast<float>(mx), static_cast<float>(my)));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            // SDL gives finger positions as fractions of the window, so 0.5 across 540 points is
            // 270.
            SDL_GetWindowSize(window, &ww, &wh);
            const Vector2 at = layout.ToGame(e.tfinger.x * ww, e.tfinger.y * wh);
            // Only a down claims a number; a motion or up from an unknown finger gets -1 and is
            // dropped.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0)
                return true;
            const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                       : PointerEvent::Kind::Move;
            Input::QueuePointer({kind, slot, at});
            // Freed only after the up is queued; other fingers keep their numbers.
            if (e.type == SDL_FINGERUP)
                m_fingers.erase(e.tfinger.fingerId);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
