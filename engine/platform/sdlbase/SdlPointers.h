#pragma once
#include <SDL2/SDL.h>

#include <map>

#include "engine/core/Math.h"

namespace engine {

// SDL's mouse, wheel and touch events as the engine's pointers, the same in a
// desktop window and on a browser page: the left button is pointer 0, each
// finger the lowest free pointer from 1, the mouse echo of a touch is dropped,
// and the wheel (or a trackpad's scroll) zooms about the pointer.
class SdlPointers {
public:
    // Window coordinates (origin top-left) to game pixels (origin bottom-left).
    struct Layout {
        float pointScale = 1.f;  // drawable pixels per window point
        int drawableH = 0;
        int gameX = 0, gameY = 0;
        Vector2 ToGame(float wx, float wy) const;
    };

    // Queues what the event says of the pointers; false when it is not one of theirs.
    bool Handle(const SDL_Event& e, SDL_Window* window, const Layout& layout);

private:
    int FingerSlot(SDL_FingerID id, bool create);

    bool m_mouseDown = false;
    std::map<SDL_FingerID, int> m_fingers;
};

}  // namespace engine
