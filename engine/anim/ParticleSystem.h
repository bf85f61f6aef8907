#pragma once
#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

enum class ParticleShape { Point, Circle, Cone, Box };
enum class ParticleSpace { Local, World };

// A burst of `count` particles `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
};

// Sprites emitted over time or in bursts, moving under their speed and
// gravity, fading and growing over their lives. Drawn through the sprite
// batcher with the sorting of sprites. Every random draw goes through
// engine::Random, so a seeded run emits the same particles.
class ParticleSystem : public Renderer, public FrameAnimated {
public:
    ParticleSystem() = default;
    // A copy has the settings, not the particles or the place in the cycle:
    // it starts its own (on awake, if it plays on awake).
    ParticleSystem(const ParticleSystem& other) = default;

    // --- main
    float duration = 1.f;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.f;
    float startLifetimeMin = 1.f, startLifetimeMax = 1.f;
    float startSpeedMin = 2.f, startSpeedMax = 2.f;
    float startSizeMin = 0.3f, startSizeMax = 0.3f;
    float startRotationMin = 0.f, startRotationMax = 0.f;      // degrees
    float angularVelocityMin = 0.f, angularVelocityMax = 0.f;  // degrees a second
    // Multiplies the world's gravity (9.81 units a second squared, downwards).
    float gravityModifier = 0.f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 200;

    // --- emission
    float rateOverTime = 10.f;  // particles a second
    std::vector<ParticleBurst> bursts;

    // --- shape (in the object's space; Cone and Box emit along +y)
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.f;
    float angle = 25.f;  // half-angle of the cone, degrees
    Vector2 boxSize{1.f, 1.f};

    // --- over lifetime (0 at birth, 1 at death)
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();
    AnimationCurve sizeOverLifetime;  // empty: constant 1

    // --- look
    std::shared_ptr<Sprite> sprite;  // null: a plain white square
    // False when an interface element draws the particles instead (UiParticles):
    // they then live in the element's space and stay out of the world's passes.
    bool drawInWorld = true;

    // The start colour of new particles; set while playing, it affects only
    // particles born afterwards.
    Color startColor() const { return m_startColor; }
    void SetStartColor(Color c) { m_startColor = c; }

    // Starts a cycle from the beginning (a system already playing goes on).
    void Play();
    // Stops emitting; with `clear` the live particles vanish too.
    void Stop(bool clear = false);
    void Clear();
    // Emitting (a system stopped but with particles left is not playing).
    bool IsPlaying() const { return m_run.playing; }
    // Emitting or still showing particles.
    bool IsAlive() const { return m_run.playing || !m_run.particles.empty(); }
    // Emits `count` particles at once.
    void Emit(int count);
    int particleCount() const { return static_cast<int>(m_run.particles.size()); }
    float time() const { return m_run.time; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void AdvanceFrame(float dt, float unscaledDt) override;
    // Steps the simulation by hand.
    void Simulate(float dt);

    bool GetWorldBounds(Rect& out) const override;
    void Submit(const RenderView& view, RenderQueue& queue) const override;

    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float size;
        float rotation;
        float angularVelocity;
        float lifetime;
        float age;
        Color color;
    };
    const std::vector<Particle>& particles() const { return m_run.particles; }

    // The quad one particle draws as, around its centre, in the world or on a
    // canvas alike: corners counter-clockwise from the bottom left, with the
    // sprite's texture corners, and the tint of its age. `scale` multiplies
    // the size (the system's own scale when it simulates in local space).
    struct Quad {
        Vector2 corner[4];  // offsets from the particle's centre
        Vector2 uv[4];
        Color32 color;
    };
    Quad QuadOf(const Particle& p, float scale) const;

private:
    void EmitOne();
    Vector3 ToWorld(Vector3 p) const;

    Color m_startColor = Color::white();

    // What a playing system is doing. A copy (a prefab instantiated) starts
    // still, with the settings of its original and none of its particles.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this = Run(); }
        Run(Run&&) = default;
        Run& operator=(Run&&) = default;

        std::vector<Particle> particles;
        bool playing = false;
        float time = 0.f;  // seconds into the current cycle (after the delay)
        float delayLeft = 0.f;
        float emitCarry = 0.f;
        std::vector<bool> burstDone;
    };
    Run m_run;
};

}  // namespace engine
