/*
 * Gives the physics world a world-space circle on request; a new radius only marks the shape for
 * rebuilding.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeDirty();
}

bool CircleCollider2D::WorldShape(detail::ColliderShape& out) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    out.circle = true;
    out.points[0] = t->TransformPoint(Vector3(offset())).xy();
    // Radius 0.5 under scale (-2, 1) gives 0.5 * 2 = 1.
    out.radius = std::fabs(m_radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return out.radius > 0.f;
}

}  // namespace engine
