/*
 * Keeps one physics world per scene in a shared registry and runs queries and steps across them.
 * WorldFor creates a world on first demand and makes sure the fixed-step callback is registered;
 * Release drops an empty world, and the callback with the last one. Queries and steps go through
 * SyncAll first, which re-homes colliders and bodies that changed scene and then syncs the worlds,
 * so Box2D sees current transforms.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

struct Registry {
    std::vector<std::unique_ptr<detail::PhysicsWorld>> worlds;
    Vector2 gravity{0.f, -9.81f};
    // 0 means no fixed-step callback is registered.
    int systemId = 0;
};

Registry& R() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace detail {

PhysicsWorld* PhysicsRegistry::WorldFor(Scene* scene) {
    Registry& r = R();
    for (auto& w : r.worlds)
        if (w->scene() == scene)
            return w.get();
    r.worlds.push_back(std::make_unique<PhysicsWorld>(scene));
    if (r.systemId == 0)
        r.systemId = Engine::AddFixedSystem([](float dt) { Physics2D::Simulate(dt); });
    return r.worlds.back().get();
}

// Callers take their collider or body out first, or the world is not empty and stays. Erasing the
// entry destroys the world, so the pointer must not be used afterwards.
void PhysicsRegistry::Release(PhysicsWorld* world) {
    if (!world || !world->empty())
        return;
    Registry& r = R();
    r.worlds.erase(
        std::remove_if(r.worlds.begin(), r.worlds.end(), [world](auto& w) { return w.get() == world; }),
        r.worlds.end());
    if (r.worlds.empty() && r.systemId != 0) {
        Engine::RemoveSystem(r.systemId);
        r.systemId = 0;
    }
}

const std::vector<std::unique_ptr<PhysicsWorld>>& PhysicsRegistry::worlds() {
    return R().worlds;
}

void PhysicsRegistry::SyncAll() {
    // An object kept across scene loads, or parented into another scene,
    // takes its colliders and body into that scene's world.
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    // Gathered before anything moves: leaving and joining edits the member lists and can destroy
    // or create worlds, which would break these loops.
    for (auto& w : R().worlds)
        w->CollectMigrants(colliders, bodies);
    for (Rigidbody2D* rb : bodies) {
        rb->OnDisable();
        rb->OnEnable();
    }
    for (Collider2D* c : colliders) {
        c->OnDisable();
        c->OnEnable();
    }
    for (auto& w : R().worlds)
        w->Sync();
}

}  // namespace detail

Vector2 Physics2D::gravity() {
    return R().gravity;
}

void Physics2D::SetGravity(Vector2 gravity) {
    R().gravity = gravity;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
    detail::PhysicsRegistry::SyncAll();
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const float c = std::cos(angle * Mathf::Deg2Rad), s = std::sin(angle * Mathf::Deg2Rad);
    const Vector2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // World corners of the rotated box, with the upright bounds around them for the coarse search.
    // At point (5, 5), size (2, 1) and 90 degrees, local (-1, -0.5) becomes (5.5, 4), and the
    // bounds run from (4.5, 4) to (5.5, 6).
    b2Vec2 corners[4];
    b2AABB bounds;
    bounds.lowerBound.Set(point.x, point.y);
    bounds.upperBound.Set(point.x, point.y);
    for (int i = 0; i < 4; ++i) {
        corners[i].Set(point.x + c * local[i].x - s * local[i].y, point.y + s * local[i].x + c * local[i].y);
        bounds.lowerBound = b2Min(bounds.lowerBound, corners[i]);
        bounds.upperBound = b2Max(bounds.upperBound, corners[i]);
    }
    b2DistanceProxy query;
    query.Set(corners, 4, 0.f);

    std::vector<Collider2D*> hits;
    for (auto& w : detail::PhysicsRegistry::worlds())
        w->Overlap(query, bounds, layerMask, hits);
    std::sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return hits;
}

void Physics2D::SyncTransforms() {
    detail::PhysicsRegistry::SyncAll();
}

void Physics2D::Simulate(float deltaTime) {
    detail::PhysicsRegistry::SyncAll();
    const Vector2 g = R().gravity;
    for (auto& w : detail::PhysicsRegistry::worlds()) {
        w->Step(deltaTime, g);
        w->WriteBack();
    }
}

int Physics2D::worldCount() {
    return static_cast<int>(R().worlds.size());
}

}  // namespace engine
