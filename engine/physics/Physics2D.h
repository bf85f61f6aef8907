#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// The 2D physics of the loaded scenes. Every scene that holds an enabled
// collider or body gets a Box2D world of its own, which goes when the scene's
// last collider and body are gone. The worlds step inside the fixed step,
// right after FixedUpdate.
//
// Units are world units and seconds; angles are degrees (counter-clockwise),
// as everywhere else in the engine.
class Physics2D {
public:
    static constexpr int kAllLayers = -1;

    // The gravity of every world, world units per second squared; (0, -9.81) at start.
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // Every enabled collider on an active object that overlaps the box centred
    // on `point`, `size` wide and high, rotated by `angle` degrees, on a layer
    // of `layerMask`. Shapes that only touch count as overlapping; triggers are
    // found too; colliders whose object is being destroyed are not.
    // Order: by the colliders' creation (oldest first, GetInstanceID ascending),
    // so the result does not depend on where Box2D keeps its shapes and is the
    // same on every run. Pointers are valid until something is destroyed.
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask = kAllLayers);

    // Brings every collider and body up to its transform. Queries, forces and
    // steps do this themselves; it is here for code that reads body poses.
    static void SyncTransforms();

    // One step of every world: sync transforms, step, write the bodies' poses
    // back to their transforms. The engine runs it in each fixed step.
    static void Simulate(float deltaTime);

    // The number of worlds alive (one per scene with physics in it).
    static int worldCount();
};

}  // namespace engine
