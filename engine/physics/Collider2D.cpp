#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
    // Normally gone already through OnDisable; this covers a collider freed
    // without one, so Box2D never keeps a fixture pointing at freed memory.
    if (detail::PhysicsWorld* world = m_rt.world) {
        world->Remove(this);
        detail::PhysicsRegistry::Release(world);
    }
}

void Collider2D::SetOffset(Vector2 offset) {
    m_offset = offset;
    MarkShapeDirty();
}

void Collider2D::SetIsTrigger(bool trigger) {
    m_isTrigger = trigger;
    MarkShapeDirty();
}

void Collider2D::OnEnable() {
    if (m_rt.world)
        return;
    detail::PhysicsRegistry::WorldFor(gameObject()->scene())->Add(this);
}

void Collider2D::OnDisable() {
    if (detail::PhysicsWorld* world = m_rt.world) {
        world->Remove(this);
        detail::PhysicsRegistry::Release(world);
    }
}

}  // namespace engine
