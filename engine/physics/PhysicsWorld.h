#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class Collider2D;
class Rigidbody2D;

namespace detail {

// The Box2D world of one scene and the colliders and bodies in it. Internal to
// engine/physics: game code goes through the components and Physics2D.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* scene() const { return m_scene; }
    bool empty() const { return m_colliders.empty() && m_bodies.empty(); }

    void Add(Collider2D* collider);
    void Remove(Collider2D* collider);
    void Add(Rigidbody2D* body);
    void Remove(Rigidbody2D* body);

    // Colliders and bodies whose object has moved to another scene.
    void CollectMigrants(std::vector<Collider2D*>& colliders, std::vector<Rigidbody2D*>& bodies) const;

    // Bodies, then colliders, up to their transforms; then the masses.
    void Sync();
    void Step(float deltaTime, Vector2 gravity);
    // Awake bodies put their pose on their transforms.
    void WriteBack();
    void ApplyMass(Rigidbody2D* body);

    // Appends every collider whose shape overlaps the (convex) query shape.
    void Overlap(const b2DistanceProxy& query, const b2AABB& bounds, int layerMask,
                 std::vector<Collider2D*>& out);

    b2World& box2d() { return m_world; }

private:
    void UpdateCollider(Collider2D* collider);
    void DetachFixture(Collider2D* collider);
    Rigidbody2D* FindHost(const Collider2D* collider) const;

    Scene* m_scene;
    b2World m_world;
    std::vector<Collider2D*> m_colliders;  // in the order they were enabled
    std::vector<Rigidbody2D*> m_bodies;
};

// The worlds of the loaded scenes, made on demand. The fixed-step hook is
// registered while at least one world exists, so an engine reset (which drops
// every system after destroying every object) leaves nothing dangling.
class PhysicsRegistry {
public:
    static PhysicsWorld* WorldFor(Scene* scene);
    // Deletes the world if nothing is left in it.
    static void Release(PhysicsWorld* world);
    static const std::vector<std::unique_ptr<PhysicsWorld>>& worlds();
    // Moves members whose object changed scene, then syncs every world.
    static void SyncAll();
};

}  // namespace detail
}  // namespace engine
