#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle collider of `radius` (0.5 by default) in the object's local space,
// centred on `offset`. Under a non-uniform scale it stays a circle, scaled by
// the larger of the x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    bool WorldShape(detail::ColliderShape& out) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace engine
