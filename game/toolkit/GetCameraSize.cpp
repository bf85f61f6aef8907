/*
 * Reads the marker positions at each call and keeps nothing, so results follow the markers and
 * camera as they move. A missing marker or camera counts as the world origin.
 */
#include "game/toolkit/GetCameraSize.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace {

// Indices into list_trans, so the order must match how the markers are assigned.
enum Edge { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

}  // namespace

engine::Vector2 GetCameraSize::GetScreenSizetoWorldpoint() const {
    auto at = [this](Edge e) { return list_trans[e] ? list_trans[e]->position() : engine::Vector3::zero(); };
    return {std::fabs(at(kLeft).x - at(kRight).x), std::fabs(at(kTop).y - at(kBottom).y)};
}

engine::Vector3 GetCameraSize::GetCameraPivotPosition(Direction m_dir) const {
    const engine::Vector3 camPos = cam ? cam->transform()->position() : engine::Vector3::zero();
    // CUSTOM is 9, which the division below would take for column 0, row 3, so it leaves first.
    if (m_dir == Direction::CUSTOM)
        return {0.f, 0.f, camPos.z};
    auto at = [this](Edge e) { return list_trans[e] ? list_trans[e]->position() : engine::Vector3::zero(); };
    // The nine directions run left to right, then top to bottom.
    const int index = static_cast<int>(m_dir);
    // RIGHT_CENTER is 5: column 2 and row 1, so x comes from the right marker and y from the
    // camera.
    const int column = index % 3;
    const int row = index / 3;
    const float x = column == 0 ? at(kLeft).x : column == 1 ? camPos.x : at(kRight).x;
    const float y = row == 0 ? at(kTop).y : row == 1 ? camPos.y : at(kBottom).y;
    return {x, y, camPos.z};
}
