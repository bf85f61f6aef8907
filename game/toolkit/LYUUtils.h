#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

// Small conversions the effects need.
class LYUUtils {
public:
    // Where an interface element sits in the world, for effects that fly to
    // a counter: its world position as a 2D point, snapped to the canvas's
    // pixel grid, with z = −(world z of `_cam`). Null element: zero.
    static engine::Vector3 CanvasPointToWorld(const engine::Canvas* _cv, const engine::Camera* _cam,
                                              const engine::RectTransform* _rect);
    // The same for an element seen through its own canvas and that canvas's camera.
    static engine::Vector3 CanvasPointToWorld(const engine::RectTransform* _rect);
};
