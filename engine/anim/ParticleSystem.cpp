/*
 * Emits, moves and draws sprite particles. Each frame step goes through Simulate, which first ages
 * and moves the living particles, then runs the emission clock and has EmitOne add new ones.
 * Stopping ends the emission alone, so particles already born still live out their time. Positions
 * are kept in either world or local space, and ToWorld hides the difference from the bounds and
 * drawing code. Submit turns each particle into a quad through QuadOf and hands it to the render
 * queue.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Awake() {
    if (playOnAwake)
        Play();
}

// Signing in with the animation system is what makes time pass here. While disabled the run is
// kept as it stands, and enabling again resumes it without a call to Play.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    AnimationSystem::Add(this, this);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    AnimationSystem::Remove(this);
}

// Particles left from an earlier run stay alive; only the clock, the delay, the fractional carry
// and the burst marks start afresh.
void ParticleSystem::Play() {
    if (m_run.playing)
        return;
    m_run.playing = true;
    m_run.time = 0.f;
    m_run.delayLeft = startDelay;
    m_run.emitCarry = 0.f;
    m_run.burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    m_run.playing = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear() {
    m_run.particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

// At maxParticles the new particle is dropped, not queued, so a burst larger than the room left is
// cut short.
void ParticleSystem::EmitOne() {
    if (static_cast<int>(m_run.particles.size()) >= maxParticles)
        return;
    Particle p;
    Vector3 local;
    Vector3 dir{0.f, 1.f, 0.f};
    switch (shape) {
        case ParticleShape::Point: {
            const float a = Random::Range(0.f, 2.f * Mathf::PI);
            dir = {std::cos(a), std::sin(a), 0.f};
            break;
        }
        case ParticleShape::Circle: {
            const float a = Random::Range(0.f, 2.f * Mathf::PI);
            // sqrt keeps the points even over the disc, not bunched at the centre.
            const float r = radius * std::sqrt(Random::value());
            dir = {std::cos(a), std::sin(a), 0.f};
            // A draw of 0.25 gives half the radius, and that inner disc holds a quarter of the
            // area.
            local = dir * r;
            break;
        }
        case ParticleShape::Cone: {
            // The angle is measured from +y, hence sine for x and cosine for y: 0 degrees points
            // straight up.
            const float spread = Random::Range(-angle, angle) * Mathf::Deg2Rad;
            dir = {std::sin(spread), std::cos(spread), 0.f};
            local = {Random::Range(-radius, radius), 0.f, 0.f};
            break;
        }
        case ParticleShape::Box:
            local = {Random::Range(-boxSize.x * 0.5f, boxSize.x * 0.5f),
                     Random::Range(-boxSize.y * 0.5f, boxSize.y * 0.5f), 0.f};
            break;
    }
    const float speed = Random::Range(startSpeedMin, startSpeedMax);
    // In world space a particle is cut loose from the object at birth, and normalizing keeps the
    // object's scale out of its speed. In local space it goes on following the object.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform()->TransformPoint(local);
        p.velocity = transform()->TransformVector(dir).normalized() * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    // The floor keeps the lifetime above zero, since QuadOf divides the age by it.
    p.lifetime = std::max(0.001f, Random::Range(startLifetimeMin, startLifetimeMax));
    p.size = Random::Range(startSizeMin, startSizeMax);
    p.rotation = Random::Range(startRotationMin, startRotationMax);
    p.angularVelocity = Random::Range(angularVelocityMin, angularVelocityMax);
    p.age = 0.f;
    p.color = m_startColor;
    m_run.particles.push_back(p);
}

void ParticleSystem::AdvanceFrame(float dt, float) {
    Simulate(dt);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f)
        return;
    // Age and move the living first, so particles born this step start at rest.
    const float fall = gravityModifier * kGravity * dt;
    for (Particle& p : m_run.particles) {
        p.age += dt;
        // Gravity changes the velocity before the position uses it, along the y axis of the
        // simulation space.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    m_run.particles.erase(std::remove_if(m_run.particles.begin(), m_run.particles.end(),
                                         [](const Particle& p) { return p.age >= p.lifetime; }),
                          m_run.particles.end());

    if (!m_run.playing)
        return;
    if (m_run.delayLeft > 0.f) {
        m_run.delayLeft -= dt;
        if (m_run.delayLeft > 0.f)
            return;
        // The part of the step beyond the delay goes to emission: with 0.05 s of delay left and a
        // step of 0.08 s, 0.03 s remain.
        dt = -m_run.delayLeft;
        m_run.delayLeft = 0.f;
    }
    // Bursts may be set after the system started playing.
    if (m_run.burstDone.size() != bursts.size())
        m_run.burstDone.resize(bursts.size(), false);
    // A cycle of no length would never end; it counts as a very short one.
    const float cycle = std::max(duration, 0.001f);
    float left = dt;
    // At least one pass, even for a step of no time, so a burst at the very
    // start of the cycle comes the moment the delay is over.
    do {
        // A pass never crosses the end of the cycle. In a looping system with a cycle of 1 s, at
        // 0.9 s, a step of 0.25 s is split into passes of 0.1 s and 0.15 s.
        const float step = std::min(left, cycle - m_run.time);
        const float from = m_run.time;
        m_run.time += step;
        left -= step;
        for (size_t i = 0; i < bursts.size(); ++i) {
            // Both ends of the interval count, so a burst exactly where two steps meet matches
            // twice; burstDone lets it fire once a cycle.
            if (!m_run.burstDone[i] && bursts[i].time >= from && bursts[i].time <= m_run.time) {
                m_run.burstDone[i] = true;
                Emit(bursts[i].count);
            }
        }
        // The fraction of a particle is carried over, or low rates would emit nothing: at 10 a
        // second and steps of 0.016 s, each adds 0.16, and the seventh reaches 1.12, emits one and
        // keeps 0.12.
        m_run.emitCarry += rateOverTime * step;
        const int whole = static_cast<int>(m_run.emitCarry);
        m_run.emitCarry -= static_cast<float>(whole);
        Emit(whole);
        if (m_run.time >= cycle) {
            if (looping) {
                m_run.time = 0.f;
                m_run.burstDone.assign(bursts.size(), false);
            } else {
                m_run.playing = false;
            }
        }
    } while (left > 0.f && m_run.playing);
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const {
    return simulationSpace == ParticleSpace::World ? p : transform()->TransformPoint(p);
}

// Returns false and leaves `out` untouched when there are no particles.
bool ParticleSystem::GetWorldBounds(Rect& out) const {
    if (m_run.particles.empty())
        return false;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const float scale =
        std::max(std::fabs(transform()->lossyScale().x), std::fabs(transform()->lossyScale().y));
    for (const Particle& p : m_run.particles) {
        const Vector3 w = ToWorld(p.position);
        // Half the diagonal of a square is about 0.707 of its side, so 0.75 covers a particle of
        // its starting size at any rotation.
        const float half = p.size * 0.75f * (simulationSpace == ParticleSpace::Local ? scale : 1.f);
        minX = std::min(minX, w.x - half);
        maxX = std::max(maxX, w.x + half);
        minY = std::min(minY, w.y - half);
        maxY = std::max(maxY, w.y + half);
    }
    out = Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

ParticleSystem::Quad ParticleSystem::QuadOf(const Particle& p, float scale) const {
    // Texture v runs from the top: the sprite's top-left and bottom-right.
    const Vector2 tl = sprite ? sprite->uvMin() : Vector2(0.f, 0.f);
    const Vector2 br = sprite ? sprite->uvMax() : Vector2(1.f, 1.f);
    // A sprite that is not square keeps its shape; size is its larger side.
    Vector2 aspect{1.f, 1.f};
    if (sprite) {
        const Vector2 s = sprite->size();
        const float m = std::max(s.x, s.y);
        // A sprite of 2 by 1 gets the aspect (1, 0.5).
        if (m > 0.f)
            aspect = {s.x / m, s.y / m};
    }
    const float t = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
    const float grow = sizeOverLifetime.empty() ? 1.f : sizeOverLifetime.Evaluate(t);
    const float half = 0.5f * p.size * grow * scale;
    const float r = p.rotation * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Takes a corner in units of -1 to 1, scales it first and rotates it after, so the sprite's
    // shape isn't sheared.
    auto corner = [&](float x, float y) {
        x *= half * aspect.x;
        y *= half * aspect.y;
        return Vector2(x * cs - y * sn, x * sn + y * cs);
    };
    Quad q;
    if (sprite && sprite->tight()) {
        // Only the drawn part is in the texture (the rest of the sprite is
        // clear): the quad is cut to it, and so are its coordinates.
        const Rect d = sprite->drawnPart();
        // Maps fractions of the sprite, 0 to 1, onto the corner range: a drawn part from 0.25 to
        // 0.75 runs from -0.5 to 0.5.
        const float x0 = 2.f * d.x - 1.f, x1 = 2.f * d.xMax() - 1.f;
        const float y0 = 2.f * d.y - 1.f, y1 = 2.f * d.yMax() - 1.f;
        const float u0 = tl.x + (br.x - tl.x) * d.x, u1 = tl.x + (br.x - tl.x) * d.xMax();
        // The fractions rise from the bottom while v runs from the top, so v is measured from the
        // bottom edge, br.y, towards tl.y.
        const float v0 = br.y + (tl.y - br.y) * d.y, v1 = br.y + (tl.y - br.y) * d.yMax();
        q.corner[0] = corner(x0, y0);
        q.corner[1] = corner(x1, y0);
        q.corner[2] = corner(x1, y1);
        q.corner[3] = corner(x0, y1);
        q.uv[0] = {u0, v0};
        q.uv[1] = {u1, v0};
        q.uv[2] = {u1, v1};
        q.uv[3] = {u0, v1};
    } else {
        q.corner[0] = corner(-1.f, -1.f);
        q.corner[1] = corner(1.f, -1.f);
        q.corner[2] = corner(1.f, 1.f);
        q.corner[3] = corner(-1.f, 1.f);
        q.uv[0] = {tl.x, br.y};
        q.uv[1] = {br.x, br.y};
        q.uv[2] = {br.x, tl.y};
        q.uv[3] = {tl.x, tl.y};
    }
    q.color = Color32::From(p.color * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t));
    return q;
}

void ParticleSystem::Submit(const RenderView& view, RenderQueue& queue) const {
    if (!drawInWorld)
        return;
    DrawState state;
    state.texture = sprite ? sprite->texture() : nullptr;
    state.material = sharedMaterial().get();
    const SortKey key = MakeSortKey(view);
    const float scale =
        simulationSpace == ParticleSpace::Local ? std::fabs(transform()->lossyScale().x) : 1.f;
    for (const Particle& p : m_run.particles) {
        const Quad q = QuadOf(p, scale);
        const Vector3 centre = ToWorld(p.position);
        SpriteVertex quad[4];
        // The centre is already in world space, so the corner offsets are added along the world's
        // axes, and the quad takes the centre's depth.
        for (int i = 0; i < 4; ++i)
            quad[i] = {Vector3(centre.x + q.corner[i].x, centre.y + q.corner[i].y, centre.z), q.uv[i],
                       q.color};
        queue.AddQuad(state, key, quad);
    }
}

}  // namespace engine
