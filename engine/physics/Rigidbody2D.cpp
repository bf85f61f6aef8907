/*
 * Settings live in the component and, while a Box2D body exists, on that body too: setters store
 * the value first and then forward it, so one set without a body is kept. Getters for motion and
 * pose ask the body when there is one and otherwise fall back to the stored value or the
 * transform. Enabling joins the world of the object's scene; disabling or destruction leaves it.
 * Pushes pass through ReadyForForce, which syncs the world before anything is applied.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (detail::PhysicsWorld* world = m_rt.world) {
        world->Remove(this);
        // Has to follow Remove, because the world is deleted only once nothing is left in it.
        detail::PhysicsRegistry::Release(world);
    }
}

void Rigidbody2D::OnEnable() {
    if (m_rt.world)
        return;
    detail::PhysicsRegistry::WorldFor(gameObject()->scene())->Add(this);
}

void Rigidbody2D::OnDisable() {
    if (detail::PhysicsWorld* world = m_rt.world) {
        world->Remove(this);
        detail::PhysicsRegistry::Release(world);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    m_type = type;
    if (!m_rt.body)
        return;
    switch (type) {
        case RigidbodyType2D::Dynamic:
            m_rt.body->SetType(b2_dynamicBody);
            break;
        case RigidbodyType2D::Kinematic:
            m_rt.body->SetType(b2_kinematicBody);
            break;
        case RigidbodyType2D::Static:
            m_rt.body->SetType(b2_staticBody);
            break;
    }
    // Box2D recomputes the mass from the fixtures when the type changes, so the mass set on this
    // component has to be applied again afterwards.
    m_rt.world->ApplyMass(this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!m_rt.body)
        return m_velocity;
    const b2Vec2 v = m_rt.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    m_velocity = velocity;
    if (m_rt.body)
        m_rt.body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return m_rt.body ? m_rt.body->GetAngularVelocity() * Mathf::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    m_angularVelocity = degreesPerSecond;
    if (m_rt.body)
        m_rt.body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    m_simulated = simulated;
    if (m_rt.body)
        m_rt.body->SetEnabled(simulated);
}

void Rigidbody2D::SetMass(float mass) {
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(mass > 0.f))
        return;
    m_mass = mass;
    if (m_rt.body)
        m_rt.world->ApplyMass(this);
}

float Rigidbody2D::inertia() const {
    if (!m_rt.body)
        return 0.f;
    // Colliders added since the last sync count.
    m_rt.world->Sync();
    const b2Vec2 c = m_rt.body->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; taking off mass times squared distance
    // moves it to the centre of mass. With mass 2, centre (3, 0) and 20 from Box2D, the result is
    // 20 - 2 * 9 = 2.
    return m_rt.body->GetInertia() - m_rt.body->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_gravityScale = scale;
    if (m_rt.body)
        m_rt.body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
    m_drag = drag;
    if (m_rt.body)
        m_rt.body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    m_angularDrag = drag;
    if (m_rt.body)
        m_rt.body->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::position() const {
    if (!m_rt.body)
        return transform()->position().xy();
    const b2Vec2 p = m_rt.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!m_rt.body)
        return transform()->rotation().eulerAngles().z;
    return m_rt.body->GetAngle() * Mathf::Rad2Deg;
}

bool Rigidbody2D::ReadyForForce() {
    if (!m_rt.body)
        return false;
    // A push uses where the body and its colliders are now and the inertia of
    // the colliders it has now, not what the last step left behind.
    m_rt.world->Sync();
    // The body is tested again because Sync ran after the first test.
    return m_rt.body && m_simulated && m_type == RigidbodyType2D::Dynamic;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!ReadyForForce())
        return;
    // Passing true wakes a sleeping body; with false Box2D would drop the push.
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        m_rt.body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!ReadyForForce())
        return;
    // Box2D adds the turning effect itself: a force of (0, 10) applied 2 units to the right of the
    // centre of mass also gives a torque of 20.
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
    else
        m_rt.body->ApplyForce(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!ReadyForForce())
        return;
    if (mode == ForceMode2D::Impulse)
        m_rt.body->ApplyAngularImpulse(torque, true);
    else
        m_rt.body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsSleeping() const {
    return m_rt.body && !m_rt.body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (m_rt.body)
        m_rt.body->SetAwake(true);
}

}  // namespace engine
