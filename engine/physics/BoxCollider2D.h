#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A box collider, `size` wide and high in the object's local space (1 × 1 by
// default), centred on `offset`. Scale, rotation and even a skewing parent
// scale are followed: the outline is the box as the transform draws it.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return m_size; }
    void SetSize(Vector2 size);

protected:
    bool WorldShape(detail::ColliderShape& out) const override;

private:
    Vector2 m_size = Vector2::one();
};

}  // namespace engine
