#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
namespace detail {
class PhysicsWorld;

// A collider's outline in world space: four corners of a (possibly skewed) box,
// or a circle.
struct ColliderShape {
    bool circle = false;
    Vector2 points[4];  // box corners, in order around the box; points[0] is a circle's centre
    float radius = 0.f;
};
}  // namespace detail

// Base of the 2D colliders. A collider follows its object's transform, scale
// included. It belongs to the nearest enabled Rigidbody2D on its object or a
// parent and moves with that body; without one it is a static collider that
// goes wherever its transform is put. Disabled, or on an inactive object, it
// collides with nothing and no query finds it.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    // In the object's local space, before its scale.
    Vector2 offset() const { return m_offset; }
    void SetOffset(Vector2 offset);
    // A trigger is found by queries but pushes nothing.
    bool isTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with, or null for a static collider
    // (known once physics has synchronised, which queries and steps do).
    Rigidbody2D* attachedRigidbody() const { return m_rt.host; }
    // False when the shape is too thin for Box2D (a side under 0.01 units):
    // such a collider is kept but collides with nothing.
    bool hasShape() const { return m_rt.fixture != nullptr; }

    // Join and leave the physics world; not for overriding.
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D() = default;
    // The outline in world space; false when there is nothing to collide with.
    virtual bool WorldShape(detail::ColliderShape& out) const = 0;
    // Size or radius changed: rebuild at the next sync.
    void MarkShapeDirty() { m_rt.dirty = true; }

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody2D;

    // What the physics world keeps on the collider; a copy starts without it.
    struct Runtime {
        detail::PhysicsWorld* world = nullptr;
        Rigidbody2D* host = nullptr;
        b2Body* ownBody = nullptr;  // the static body of a collider without a Rigidbody2D
        b2Fixture* fixture = nullptr;
        detail::ColliderShape localShape;  // in the frame of the body the fixture is on
        bool fixtureTrigger = false;
        uint64_t syncedVersion = 0;
        bool dirty = true;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        void Reset() {
            world = nullptr;
            host = nullptr;
            ownBody = nullptr;
            fixture = nullptr;
            localShape = {};
            fixtureTrigger = false;
            syncedVersion = 0;
            dirty = true;
        }
    };

    Vector2 m_offset;
    bool m_isTrigger = false;
    Runtime m_rt;
};

}  // namespace engine
