/*
 * Turns the local size and offset into four world corners through the object's matrix, when the
 * physics world asks for the outline; a new size only marks the shape for rebuilding.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    m_size = size;
    MarkShapeDirty();
}

bool BoxCollider2D::WorldShape(detail::ColliderShape& out) const {
    // A negative size is taken as positive: (-2, 1) gives half extents 1 and 0.5.
    const float hx = std::fabs(m_size.x) * 0.5f, hy = std::fabs(m_size.y) * 0.5f;
    const Vector2 o = offset();
    const Vector2 corners[4] = {
        {o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
    const Matrix4x4& m = transform()->localToWorldMatrix();
    out.circle = false;
    for (int i = 0; i < 4; ++i)
        out.points[i] = m.MultiplyPoint(Vector3(corners[i])).xy();
    return hx > 0.f && hy > 0.f;
}

}  // namespace engine
