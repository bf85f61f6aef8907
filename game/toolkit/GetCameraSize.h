#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}  // namespace engine

// The edges of a camera's view in the world, from four markers placed on
// them (left, right, top, bottom), and the nine anchor points they give.
class GetCameraSize : public engine::Behaviour {
public:
    enum class Direction : int32_t {
        LEFT_TOP = 0,
        CENTER_TOP = 1,
        RIGHT_TOP = 2,
        LEFT_CENTER = 3,
        CENTER = 4,
        RIGHT_CENTER = 5,
        LEFT_BOTTOM = 6,
        CENTER_BOTTOM = 7,
        RIGHT_BOTTOM = 8,
        CUSTOM = 9,
    };

    engine::Ref<engine::Camera> cam;
    // Markers at the view's left, right, top and bottom edges, in that order.
    std::array<engine::Ref<engine::Transform>, 4> list_trans;

    // Width and height of the view in world units.
    engine::Vector2 GetScreenSizetoWorldpoint() const;
    // The anchor point in the world at the camera's depth; CUSTOM gives the origin.
    engine::Vector3 GetCameraPivotPosition(Direction m_dir) const;
};
