#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class RenderQueue;
struct RenderView;

// What a touch lands on: the topmost element that catches touches, and its canvas.
struct UiRaycastHit {
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return gameObject != nullptr; }
};

// The interface's side of the frame: it keeps the enabled canvases, draws
// them through the renderer's submitter (each canvas in its own bucket after
// the world sprites, its elements in hierarchy order), and answers which
// element is topmost under a screen point. Canvases register themselves.
class CanvasSystem {
public:
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);
    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& canvases();

    // Adds the draws of every canvas the view shows (the renderer calls this).
    static void Submit(const RenderView& view, RenderQueue& queue);
    // The topmost element catching touches at a screen pixel (origin bottom-left), across canvases.
    static UiRaycastHit Raycast(Vector2 screen);
};

}  // namespace engine
