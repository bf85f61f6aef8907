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
    ps->drawInWorld = false;
    const Sprite* sprite = ps->sprite.get();
    // Texture v runs from the top: the sprite's top-left and bottom-right.
    const Vector2 tl = sprite ? sprite->uvMin() : Vector2(0.f, 0.f);
    const Vector2 br = sprite ? sprite->uvMax() : Vector2(1.f, 1.f);
    Vector2 aspect{1.f, 1.f};
    if (sprite) {
        const Vector2 s = sprite->size();
        const float m = std::max(s.x, s.y);
        if (m > 0.f)
            aspect = {s.x / m, s.y / m};
    }
    const bool local = ps->simulationSpace == ParticleSpace::Local;
    for (const ParticleSystem::Particle& p : ps->particles()) {
        const float t = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
        const float grow = ps->sizeOverLifetime.empty() ? 1.f : ps->sizeOverLifetime.Evaluate(t);
        const float half = 0.5f * p.size * grow;
        const Color tint = p.color * Color::Lerp(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, t);
        const Color32 c = Color32::From(tint);
        const Vector3 at = local ? p.position : transform()->InverseTransformPoint(p.position);
        const float r = p.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(r), sn = std::sin(r);
        auto corner = [&](float x, float y) {
            x *= half * aspect.x;
            y *= half * aspect.y;
            return Vector2(at.x + x * cs - y * sn, at.y + x * sn + y * cs);
        };
        const VertexHelper::Vertex q[4] = {{corner(-1.f, -1.f), {tl.x, br.y}, c},
                                           {corner(1.f, -1.f), {br.x, br.y}, c},
                                           {corner(1.f, 1.f), {br.x, tl.y}, c},
                                           {corner(-1.f, 1.f), {tl.x, tl.y}, c}};
        vh.AddQuad(q);
    }
}

}  // namespace engine
