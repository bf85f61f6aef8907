/*
 * Turns each particle of the system on the same object into a quad of the interface mesh, textured
 * by the system's sprite. Awake and OnPopulateMesh both clear drawInWorld, so that the system is
 * left to the interface to draw.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

UiParticles::UiParticles() {
    SetRaycastTarget(false);
}

ParticleSystem* UiParticles::system() const {
    return gameObject()->GetComponent<ParticleSystem>();
}

void UiParticles::Awake() {
    if (ParticleSystem* ps = system())
        ps->drawInWorld = false;
}

const Texture* UiParticles::mainTexture() const {
    const ParticleSystem* ps = system();
    return ps && ps->sprite ? ps->sprite->texture() : nullptr;
}

void UiParticles::OnPopulateMesh(VertexHelper& vh, const Rect&, float) {
    ParticleSystem* ps = system();
    if (!ps)
        return;
    // Set again on each build, for a system that was added after Awake.
    ps->drawInWorld = false;
    const bool local = ps->simulationSpace == ParticleSpace::Local;
    for (const ParticleSystem::Particle& p : ps->particles()) {
        const ParticleSystem::Quad q = ps->QuadOf(p, 1.f);
        // Other spaces hold world positions, which are brought into the element's own space here.
        const Vector3 at = local ? p.position : transform()->InverseTransformPoint(p.position);
        VertexHelper::Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {Vector2(at.x + q.corner[i].x, at.y + q.corner[i].y), q.uv[i], q.color};
        vh.AddQuad(v);
    }
}

}  // namespace engine
