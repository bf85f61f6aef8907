/*
 * Mirrors one scene's colliders and rigidbodies into a Box2D world and carries simulated poses
 * back. Add and Remove keep the member lists; a collider's fixture is built later, in Sync, which
 * compares transform versions and dirty flags to find what changed. A frame of physics is Sync,
 * Step, WriteBack, in that order. The last written pose and synced version kept on each member let
 * Sync skip the changes WriteBack made itself. Box2D objects hold raw pointers to their owners, so
 * members must be removed before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::detail {

namespace {

// Box2D's recommended iteration counts; the stack of boxes never needs more.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Unity-like surface: a little grip, no bounce.
constexpr float kFriction = 0.4f;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}

float AngleOf(const Transform* t) {
    return t->rotation().eulerAngles().z * Mathf::Deg2Rad;
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// The tolerance grows with the size of a: 0.00001 near zero, about 0.001 at 100. It absorbs the
// rounding left by taking a shape to world space and back, which would otherwise rebuild fixtures
// that did not change.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * (1.f + std::fabs(a));
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    if (a.circle != b.circle)
        return false;
    // A circle fills only points[0], so the other three are not compared.
    const int n = a.circle ? 1 : 4;
    for (int i = 0; i < n; ++i)
        if (!Near(a.points[i].x, b.points[i].x) || !Near(a.points[i].y, b.points[i].y))
            return false;
    return !a.circle || Near(a.radius, b.radius);
}

// Box2D welds corners closer than half its linear slop and cannot build a
// polygon without area, so a box thinner than that has no fixture at all.
bool UsableShape(const ColliderShape& s) {
    if (s.circle)
        return s.radius > b2_linearSlop * 0.5f;
    const Vector2 e1 = s.points[1] - s.points[0];
    const Vector2 e2 = s.points[3] - s.points[0];
    const float l1 = e1.magnitude(), l2 = e2.magnitude();
    // With Box2D's default slop of 0.005 this refuses sides under 0.01. It also keeps the division
    // below away from zero.
    if (l1 < 2.f * b2_linearSlop || l2 < 2.f * b2_linearSlop)
        return false;
    // The sine of the angle between two adjacent edges, near zero when skew has flattened the box
    // to a line. Edges (1, 0) and (1, 0.0005) give about 0.0005 and are refused although both are
    // long enough.
    const float sine = std::fabs(e1.x * e2.y - e1.y * e2.x) / (l1 * l2);
    return sine > 1e-3f;
}

// Undoes the body's position and rotation. With the body at (3, 0) turned 90 degrees, world point
// (3, 1) becomes local (1, 0). The radius is left alone because a body transform has no scale.
ColliderShape ToBodyFrame(const ColliderShape& world, const b2Transform& xf) {
    ColliderShape local = world;
    const int n = world.circle ? 1 : 4;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 p = b2MulT(xf, ToB2(world.points[i]));
        local.points[i] = {p.x, p.y};
    }
    return local;
}

// Receives the fixtures whose broad-phase bounds meet the query's, and keeps those whose exact
// shape overlaps it. Returning true asks Box2D to go on, so a rejected fixture does not end the
// search.
class OverlapCallback : public b2QueryCallback {
public:
    OverlapCallback(const b2DistanceProxy& query, int layerMask, std::vector<Collider2D*>& out)
        : m_query(query), m_layerMask(layerMask), m_out(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (!collider || collider->IsDestroying() || collider->gameObject()->IsDestroying())
            return true;
        const int layer = collider->gameObject()->layer();
        // Mask 5 has bits 0 and 2 set and so accepts layers 0 and 2. The range test comes first
        // because shifting a 32-bit value by 32 or more, or by a negative count, is undefined.
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(m_layerMask) >> layer) & 1u) == 0)
            return true;

        b2DistanceInput input;
        input.proxyA = m_query;
        input.proxyB.Set(fixture->GetShape(), 0);
        // Box2D pads polygons with a skin for its contacts; a query wants the
        // box as drawn, so only a circle keeps its radius.
        if (fixture->GetType() == b2Shape::e_polygon)
            input.proxyB.m_radius = 0.f;
        // The query corners are already in world space; only the fixture needs its body's
        // transform.
        input.transformA.SetIdentity();
        input.transformB = fixture->GetBody()->GetTransform();
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        // Touching shapes come out at a distance of zero or a rounding error above it, so the
        // limit is a few epsilons, not zero.
        if (output.distance < 10.f * b2_epsilon)
            m_out.push_back(collider);
        return true;
    }

private:
    const b2DistanceProxy& m_query;
    int m_layerMask;
    std::vector<Collider2D*>& m_out;
};

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : m_scene(scene), m_world(b2Vec2(0.f, -9.81f)) {}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now; if not, nobody may keep pointers into the dead world.
    for (Collider2D* c : m_colliders)
        c->m_rt.Reset();
    for (Rigidbody2D* rb : m_bodies)
        rb->m_rt.Reset();
}

// Only enlists the collider. Reset leaves it dirty, so the next Sync finds its host and builds the
// fixture.
void PhysicsWorld::Add(Collider2D* collider) {
    auto& rt = collider->m_rt;
    rt.Reset();
    rt.world = this;
    m_colliders.push_back(collider);
}

void PhysicsWorld::Remove(Collider2D* collider) {
    auto& rt = collider->m_rt;
    if (rt.world != this)
        return;
    // The fixture goes before the static body, which would free it too and leave a dangling
    // pointer. Reset comes last because it clears the pointers these steps use.
    DetachFixture(collider);
    if (rt.ownBody)
        m_world.DestroyBody(rt.ownBody);
    rt.Reset();
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), collider), m_colliders.end());
}

// Creates the Box2D body at once, from the transform's pose and the settings stored on the
// component, so it can be used before the next Sync.
void PhysicsWorld::Add(Rigidbody2D* rb) {
    auto& rt = rb->m_rt;
    rt.Reset();
    rt.world = this;
    const Transform* t = rb->transform();
    b2BodyDef def;
    def.type = ToB2(rb->m_type);
    def.position = ToB2(t->position().xy());
    def.angle = AngleOf(t);
    def.linearVelocity = ToB2(rb->m_velocity);
    def.angularVelocity = rb->m_angularVelocity * Mathf::Deg2Rad;
    def.gravityScale = rb->m_gravityScale;
    def.linearDamping = rb->m_drag;
    def.angularDamping = rb->m_angularDrag;
    def.enabled = rb->m_simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rt.body = m_world.CreateBody(&def);
    // The pose just given to the body counts as synced and written, so neither Sync nor WriteBack
    // takes it for a change.
    rt.syncedVersion = t->version();
    rt.writtenAngle = def.angle;
    rt.writtenPosition = {def.position.x, def.position.y};
    m_bodies.push_back(rb);
    // Colliders below it now belong to it; they move over at the next sync.
    for (Collider2D* c : m_colliders)
        c->m_rt.dirty = true;
    // The new body has no fixtures yet, so this sets the fallback inertia. Colliders that join at
    // the next Sync mark the mass dirty and have it worked out again.
    ApplyMass(rb);
}

void PhysicsWorld::Remove(Rigidbody2D* rb) {
    auto& rt = rb->m_rt;
    if (rt.world != this)
        return;
    if (rt.body) {
        // Kept for when the object comes back.
        const b2Vec2 v = rt.body->GetLinearVelocity();
        rb->m_velocity = {v.x, v.y};
        rb->m_angularVelocity = rt.body->GetAngularVelocity() * Mathf::Rad2Deg;
        // Box2D frees the fixtures with the body; the colliders find a new home at the next sync.
        for (Collider2D* c : rt.colliders) {
            c->m_rt.fixture = nullptr;
            c->m_rt.host = nullptr;
            c->m_rt.dirty = true;
        }
        m_world.DestroyBody(rt.body);
    }
    rt.Reset();
    m_bodies.erase(std::remove(m_bodies.begin(), m_bodies.end(), rb), m_bodies.end());
}

// Only reports members whose object is now in another scene. The caller moves them, since that
// would change the lists being walked here.
void PhysicsWorld::CollectMigrants(std::vector<Collider2D*>& colliders,
                                   std::vector<Rigidbody2D*>& bodies) const {
    for (Collider2D* c : m_colliders)
        if (c->gameObject()->scene() != m_scene)
            colliders.push_back(c);
    for (Rigidbody2D* rb : m_bodies)
        if (rb->gameObject()->scene() != m_scene)
            bodies.push_back(rb);
}

// Walks from the collider's own object up through its parents, so the nearest body wins. Bodies
// that are disabled or live in another world are passed over, as a fixture can only sit on a body
// of this world.
Rigidbody2D* PhysicsWorld::FindHost(const Collider2D* collider) const {
    for (const Transform* t = collider->transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(component.get());
            if (rb && rb->m_rt.world == this && rb->m_rt.body)
                return rb;
        }
    }
    return nullptr;
}

// Takes the fixture off its body and the collider off its host's list. The host's mass is marked
// dirty because the shape no longer adds to its inertia or centre.
void PhysicsWorld::DetachFixture(Collider2D* collider) {
    auto& rt = collider->m_rt;
    if (rt.fixture) {
        rt.fixture->GetBody()->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
    }
    if (rt.host) {
        auto& list = rt.host->m_rt.colliders;
        list.erase(std::remove(list.begin(), list.end(), collider), list.end());
        rt.host->m_rt.massDirty = true;
        rt.host = nullptr;
    }
}

// Brings one collider up to date in four steps: settle which body carries it, place that body if
// it is the collider's own, measure the outline in the body's frame, and rebuild the fixture if
// the outline or trigger flag differs.
void PhysicsWorld::UpdateCollider(Collider2D* c) {
    auto& rt = c->m_rt;
    const Transform* t = c->transform();
    Rigidbody2D* host = FindHost(c);
    if (host != rt.host || (!host && rt.fixture && rt.fixture->GetBody() != rt.ownBody)) {
        DetachFixture(c);
        if (host) {
            host->m_rt.colliders.push_back(c);
            rt.host = host;
        }
    }
    // Safe to destroy only now: gaining a host changed rt.host, so the old fixture was detached
    // above.
    if (host && rt.ownBody) {
        m_world.DestroyBody(rt.ownBody);
        rt.ownBody = nullptr;
    }

    b2Body* body = nullptr;
    if (host) {
        body = host->m_rt.body;
    } else {
        // A static collider: its own static body stands where the transform is,
        // so moving it is a move of the body, not a new shape.
        const b2Vec2 p = ToB2(t->position().xy());
        const float a = AngleOf(t);
        if (!rt.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = p;
            def.angle = a;
            rt.ownBody = m_world.CreateBody(&def);
        } else if (rt.ownBody->GetPosition() != p || rt.ownBody->GetAngle() != a) {
            rt.ownBody->SetTransform(p, a);
        }
        body = rt.ownBody;
    }

    ColliderShape world;
    const bool usable = c->WorldShape(world) && UsableShape(world);
    // Needs the body's final pose, so it follows the placement above. A collider that moved
    // together with its body gets the same local shape and keeps its fixture, and with it its
    // contacts.
    const ColliderShape local = ToBodyFrame(world, body->GetTransform());
    rt.syncedVersion = t->version();
    rt.dirty = false;
    if (rt.fixture && usable && rt.fixtureTrigger == c->m_isTrigger && SameShape(local, rt.localShape))
        return;

    if (rt.fixture) {
        body->DestroyFixture(rt.fixture);
        rt.fixture = nullptr;
    }
    // Box2D recomputes a body's mass from density when fixtures come or go, which would override
    // the mass set on the component. ApplyMass restores it at the end of Sync.
    if (host)
        host->m_rt.massDirty = true;
    if (!usable)
        return;

    b2FixtureDef def;
    def.friction = kFriction;
    def.restitution = 0.f;
    // Triggers take no share of the body's mass.
    def.density = c->m_isTrigger ? 0.f : 1.f;
    def.isSensor = c->m_isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (local.circle) {
        circle.m_p = ToB2(local.points[0]);
        circle.m_radius = local.radius;
        def.shape = &circle;
    } else {
        b2Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = ToB2(local.points[i]);
        // Set builds the convex hull itself, so corners that run clockwise under a mirrored scale
        // still give a valid polygon.
        polygon.Set(corners, 4);
        def.shape = &polygon;
    }
    rt.fixture = body->CreateFixture(&def);
    rt.localShape = local;
    rt.fixtureTrigger = c->m_isTrigger;
}

// Lets the fixtures decide the centre and the spread of mass, then scales the total to the
// component's mass. A centred 2 by 1 box at density 1 has mass 2 and inertia 0.833; for a mass of
// 5, k is 2.5 and the inertia becomes 2.083. Kinematic and static bodies have no mass to set.
void PhysicsWorld::ApplyMass(Rigidbody2D* rb) {
    auto& rt = rb->m_rt;
    rt.massDirty = false;
    b2Body* body = rt.body;
    if (!body || body->GetType() != b2_dynamicBody)
        return;
    body->ResetMassData();
    bool hasArea = false;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0.f)
            hasArea = true;
    b2MassData md;
    body->GetMassData(&md);
    const float mass = rb->m_mass;
    if (hasArea && md.mass > 0.f) {
        // The inertia about the body's origin scales with the mass as a whole.
        const float k = mass / md.mass;
        md.mass = mass;
        md.I *= k;
    } else {
        // With no fixture, or only triggers, there is no area to derive from.
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * 0.125f;  // a disc of diameter 1: m r^2 / 2
    }
    body->SetMassData(&md);
}

void PhysicsWorld::Sync() {
    // Bodies first, so the colliders measure their shapes against where the body now is.
    for (Rigidbody2D* rb : m_bodies) {
        auto& rt = rb->m_rt;
        const Transform* t = rb->transform();
        const uint64_t version = t->version();
        if (version == rt.syncedVersion)
            continue;
        const b2Vec2 p = ToB2(t->position().xy());
        const float a = AngleOf(t);
        if (rt.body->GetPosition() != p || rt.body->GetAngle() != a) {
            rt.body->SetTransform(p, a);
            // SetTransform does not wake a body, so a sleeping one would hang where it was put.
            rt.body->SetAwake(true);
        }
        rt.writtenAngle = a;
        rt.writtenPosition = {p.x, p.y};
        rt.syncedVersion = version;
    }
    for (Collider2D* c : m_colliders)
        if (c->m_rt.dirty || c->transform()->version() != c->m_rt.syncedVersion)
            UpdateCollider(c);
    // Comes after the colliders, because their updates add and remove fixtures and raise this
    // flag.
    for (Rigidbody2D* rb : m_bodies)
        if (rb->m_rt.massDirty)
            ApplyMass(rb);
}

void PhysicsWorld::Step(float deltaTime, Vector2 gravity) {
    m_world.SetGravity(ToB2(gravity));
    m_world.Step(deltaTime, kVelocityIterations, kPositionIterations);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : m_bodies) {
        auto& rt = rb->m_rt;
        b2Body* body = rt.body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled())
            continue;
        // Not "awake" but "moved": a body that falls asleep still moved in the step that put it to sleep.
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        // Exact comparison works because the recorded values are copies of the body's own, not
        // results read back from the transform.
        if (p.x == rt.writtenPosition.x && p.y == rt.writtenPosition.y && a == rt.writtenAngle)
            continue;
        Transform* t = rb->transform();
        const Vector3 wp = t->position();
        // Physics knows no depth, so the transform's z is kept.
        if (wp.x != p.x || wp.y != p.y)
            t->SetPosition({p.x, p.y, wp.z});
        // The turn since the last recorded pose, in radians: from 0.5 to 0.6 is 0.1, about 5.7
        // degrees.
        const float turn = a - rt.writtenAngle;
        if (turn != 0.f) {
            const Quaternion q = t->rotation();
            if (q.x == 0.f && q.y == 0.f) {
                t->SetRotation(Quaternion::Euler(0.f, 0.f, a * Mathf::Rad2Deg));
            } else {
                // A tilted object (a mirrored sprite) turns about z and keeps its tilt.
                Quaternion r = Quaternion::AngleAxis(turn * Mathf::Rad2Deg, Vector3::forward()) * q;
                // Each turn multiplies onto the previous result, so rounding would slowly pull the
                // quaternion away from unit length.
                const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
                t->SetRotation({r.x / n, r.y / n, r.z / n, r.w / n});
            }
        }
        rt.writtenAngle = a;
        rt.writtenPosition = {p.x, p.y};
        // Read after the writes above, so the next Sync does not push this pose back into the body
        // as if a script had moved it.
        rt.syncedVersion = t->version();
        // The attached colliders moved with the body; their shapes in its frame did not change.
        for (Collider2D* c : rt.colliders)
            c->m_rt.syncedVersion = c->transform()->version();
    }
}

// Appends to out without clearing it, so one list can gather the hits of several worlds. The
// bounds must enclose the query shape, or fixtures are missed before the exact test.
void PhysicsWorld::Overlap(const b2DistanceProxy& query, const b2AABB& bounds, int layerMask,
                           std::vector<Collider2D*>& out) {
    OverlapCallback callback(query, layerMask, out);
    m_world.QueryAABB(&callback, bounds);
}

}  // namespace engine::detail
