#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
namespace detail {
class PhysicsWorld;
}

enum class RigidbodyType2D {
    Dynamic,    // moved by gravity, forces and collisions
    Kinematic,  // moved only by its velocity; pushes dynamic bodies, is never pushed
    Static,     // does not move by itself
};

enum class ForceMode2D {
    Force,    // spread over the next step (newtons, or newton-metres for torque)
    Impulse,  // an instant change of momentum (newton-seconds)
};

// A 2D body on its object. After each physics step the body writes its pose to
// the object's transform (world position x, y and the rotation about z; the z
// position and any tilt about x and y are kept). Moving the transform by hand
// puts the body there at the next sync. The colliders on this object and its
// children (up to the next body down) move with it.
//
// Mass is set, not derived from the colliders' areas: 1 by default, shared out
// over the colliders by their areas for the rotational inertia. A body without
// colliders turns like a disc half a unit across.
class Rigidbody2D : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return m_type; }
    void SetBodyType(RigidbodyType2D type);

    // World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Off: the body and its colliders leave the simulation (no gravity, no
    // contacts, not found by queries) and keep their velocity for later.
    bool simulated() const { return m_simulated; }
    void SetSimulated(bool simulated);

    float mass() const { return m_mass; }
    // Ignored unless positive.
    void SetMass(float mass);
    // About the centre of mass, kg·units²; what torque divides by. 0 while inactive.
    float inertia() const;
    float gravityScale() const { return m_gravityScale; }
    void SetGravityScale(float scale);
    // Linear and angular damping (Box2D's), per second; 0 by default.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);

    // World position and rotation (degrees) of the body as physics sees it.
    Vector2 position() const;
    float rotation() const;

    // Forces only move a simulated dynamic body, and are ignored on an inactive
    // object. A Force acts during the next step; an Impulse changes the velocity now.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // At a world point: off the centre of mass it also turns the body.
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    // Counter-clockwise for positive values.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // A body at rest falls asleep (Box2D's rule: still for half a second) and
    // costs nothing until something touches it or it is pushed.
    bool IsSleeping() const;
    void WakeUp();

    // Join and leave the physics world; not for overriding.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class detail::PhysicsWorld;
    friend class Collider2D;

    // What the physics world keeps on the body; a copy starts without it.
    struct Runtime {
        detail::PhysicsWorld* world = nullptr;
        b2Body* body = nullptr;
        std::vector<Collider2D*> colliders;  // attached, in the order they attached
        uint64_t syncedVersion = 0;
        float writtenAngle = 0.f;  // radians, as last put on the transform
        Vector2 writtenPosition;
        bool massDirty = true;
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        void Reset() {
            world = nullptr;
            body = nullptr;
            colliders.clear();
            syncedVersion = 0;
            writtenAngle = 0.f;
            writtenPosition = {};
            massDirty = true;
        }
    };
    bool ReadyForForce();

    RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
    Vector2 m_velocity;             // kept while there is no Box2D body
    float m_angularVelocity = 0.f;  // degrees per second, likewise
    bool m_simulated = true;
    float m_mass = 1.f;
    float m_gravityScale = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.f;
    Runtime m_rt;
};

}  // namespace engine
