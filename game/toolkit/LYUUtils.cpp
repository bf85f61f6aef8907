/*
 * The short overload finds the element's canvas and camera and passes them to the full one, which
 * snaps x and y to the pixel grid and takes z from the camera.
 */
#include "game/toolkit/LYUUtils.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vector3 LYUUtils::CanvasPointToWorld(const engine::Canvas* _cv, const engine::Camera* _cam,
                                             const engine::RectTransform* _rect) {
    if (!_rect)
        return {};
    const engine::Vector3 world = _rect->transform()->position();
    engine::Vector2 p = world.xy();
    if (_cv) {
        // Through the screen and back: the point lands on a whole pixel, as the canvas draws it.
        const engine::Vector2 screen = _cv->WorldToScreenPoint(world);
        // A screen x of 100.4 becomes 100, and 100.5 becomes 101.
        p = _cv->ScreenToWorldPoint({std::round(screen.x), std::round(screen.y)}).xy();
    }
    // A camera at z = -10 gives 10; without a camera the result stays at 0.
    const float z = _cam ? -_cam->transform()->position().z : 0.f;
    return {p.x, p.y, z};
}

engine::Vector3 LYUUtils::CanvasPointToWorld(const engine::RectTransform* _rect) {
    if (!_rect)
        return {};
    const engine::Canvas* canvas = _rect->GetComponentInParent<engine::Canvas>();
    // Without a canvas above the element both pointers are null, which skips the snapping and
    // leaves z at 0.
    const engine::Camera* cam = canvas ? canvas->rootCanvas()->worldCamera() : nullptr;
    return CanvasPointToWorld(canvas, cam, _rect);
}
