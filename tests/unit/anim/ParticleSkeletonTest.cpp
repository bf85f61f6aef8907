/*
 * Steps particle systems by hand through Simulate, and a frame-swapping skeleton through
 * Engine::Frame, then checks counts, positions, quads and the sprite on show. Both depend on
 * engine-wide state, so the engine is reset around every test and the random source reseeded
 * before it. A particle system is built on an inactive object: a test sets its fields, activates
 * it, then steps it. The atlases are parsed from JSON strings held here, so no built resources are
 * read.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes before the seed, so nothing the reset does can shift the random sequence a
        // test starts from.
        Engine::Reset();
        Random::InitState(7);
    }
    void TearDown() override { Engine::Reset(); }

    // Returns a system that is still inactive: the caller changes what it needs and then activates
    // the object, or the system never wakes.
    ParticleSystem* MakeSystem() {
        GameObject* go = GameObject::Create("ptc");
        go->SetActive(false);  // configure before it wakes (it plays on awake)
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no steady rate, only bursts and Emit make particles, which keeps the counts exact.
        ps->rateOverTime = 0.f;
        // Equal bounds leave the random pick a single outcome, a life of one second.
        ps->startLifetimeMin = ps->startLifetimeMax = 1.f;
        return ps;
    }
};

}  // namespace

TEST_F(MotionTest, BurstsRespectTheParticleCap) {
    ParticleSystem* ps = MakeSystem();
    ps->bursts = {{0.f, 30}};
    ps->maxParticles = 20;
    ps->gameObject()->SetActive(true);
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    EXPECT_TRUE(ps->IsPlaying());
    // The clock now reads 1.1 s. Duration and looping keep their defaults, so this step also
    // relies on the default cycle being over by then and not repeating.
    ps->Simulate(1.f);  // the cycle ends and every particle has lived its second
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(MotionTest, ACopyTakesTheSettingsButStartsStill) {
    ParticleSystem* ps = MakeSystem();
    ps->bursts = {{0.f, 12}};
    ps->maxParticles = 12;
    // With this off, neither the original nor its copy starts by itself. Otherwise the copy would
    // already be playing when IsPlaying is checked.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(true);
    ps->Play();
    ps->Simulate(0.1f);
    // The original must have spent its burst first, or the last check on the copy would prove
    // nothing.
    ASSERT_EQ(ps->particleCount(), 12);

    GameObject* copy = Instantiate(ps->gameObject());
    auto* twin = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->particleCount(), 0);
    EXPECT_FALSE(twin->IsPlaying());
    EXPECT_FLOAT_EQ(twin->time(), 0.f);
    EXPECT_EQ(twin->maxParticles, 12);
    twin->Play();
    twin->Simulate(0.1f);
    EXPECT_EQ(twin->particleCount(), 12) << "the copy's burst was spent by the original";
}

TEST_F(MotionTest, RateEmitsEvenlyAndStopKeepsOrClears) {
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 10.f;
    ps->duration = 5.f;
    // Ten seconds outlasts the 1.5 s simulated here, so no particle dies and the count shows
    // emission alone.
    ps->startLifetimeMin = ps->startLifetimeMax = 10.f;
    ps->gameObject()->SetActive(true);
    // Eight steps of 0.125 add up to exactly one second in floating point. Each step is worth 1.25
    // particles, so the fraction has to carry over: dropping it would give 8 instead of 10.
    for (int i = 0; i < 8; ++i)
        ps->Simulate(0.125f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);  // stopped emitting, still showing
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(MotionTest, StartColourChangesOnlyNewParticlesAndGravityPulls) {
    ParticleSystem* ps = MakeSystem();
    // Without a starting speed, gravity is the only thing that moves the particles.
    ps->startSpeedMin = ps->startSpeedMax = 0.f;
    ps->gravityModifier = 1.f;
    ps->startLifetimeMin = ps->startLifetimeMax = 5.f;
    ps->shape = ParticleShape::Point;
    ps->gameObject()->SetActive(true);
    // Emit works outside the timeline. With no rate and no bursts, particles 0 and 1 are exactly
    // the two emitted here, one on each side of the colour change.
    ps->Emit(1);
    ps->SetStartColor(Color(1, 0, 0, 1));
    ps->Emit(1);
    EXPECT_EQ(ps->particles()[0].color, Color::white());
    EXPECT_EQ(ps->particles()[1].color, Color(1, 0, 0, 1));
    // Ten steps give 55 and y = -5.3955. Moving before updating the velocity would give 45 and
    // about -4.41, far outside the tolerance.
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.1f);
    // Velocity first, then position: after n steps y = -g dt² n(n+1)/2.
    EXPECT_NEAR(ps->particles()[0].position.y, -9.81f * 0.01f * 55.f, 1e-3f);
}

TEST_F(MotionTest, SameSeedSameParticlesAndOneQuadEach) {
    auto run = [this] {
        // Seeding inside the lambda gives both systems the same sequence. Seeded once outside, the
        // second would draw on from where the first stopped.
        Random::InitState(99);
        ParticleSystem* ps = MakeSystem();
        ps->shape = ParticleShape::Circle;
        ps->radius = 2.f;
        ps->bursts = {{0.f, 5}};
        ps->gameObject()->SetActive(true);
        ps->Simulate(0.25f);
        return ps;
    };
    ParticleSystem* a = run();
    ParticleSystem* b = run();
    ASSERT_EQ(a->particleCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    RenderQueue queue;
    a->Submit(RenderView{}, queue);
    EXPECT_EQ(queue.quadCount(), 5u);
}

namespace {
// Both skins have the same animation names and frame counts, so a frame of one has its counterpart
// in the other. At 4 fps a frame lasts 0.25 s and a two-frame animation 0.5 s.
const char* kBoxAtlas = R"({"texture":"t.png","width":64,"height":64,"sprites":[
  {"name":"red_idle_0","x":0,"y":0,"w":8,"h":8},{"name":"red_idle_1","x":8,"y":0,"w":8,"h":8},
  {"name":"red_land_0","x":16,"y":0,"w":8,"h":8},{"name":"red_land_1","x":24,"y":0,"w":8,"h":8},
  {"name":"blue_idle_0","x":0,"y":8,"w":8,"h":8},{"name":"blue_idle_1","x":8,"y":8,"w":8,"h":8},
  {"name":"blue_land_0","x":16,"y":8,"w":8,"h":8},{"name":"blue_land_1","x":24,"y":8,"w":8,"h":8}],
 "animations":{
  "red":{"idle":{"fps":4,"frames":["red_idle_0","red_idle_1"]},"land":{"fps":4,"frames":["red_land_0","red_land_1"]}},
  "blue":{"idle":{"fps":4,"frames":["blue_idle_0","blue_idle_1"]},"land":{"fps":4,"frames":["blue_land_0","blue_land_1"]}}}})";
}  // namespace

TEST_F(MotionTest, SkinsAnimationsAndTheQueue) {
    auto atlas = SpriteAtlas::FromJson(kBoxAtlas, nullptr, "box");
    ASSERT_NE(atlas, nullptr);
    GameObject* go = GameObject::Create("box");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* sk = go->AddComponent<SkeletonAnimation>();
    sk->SetAtlas(atlas);
    ASSERT_TRUE(sk->SetSkin("red"));
    ASSERT_TRUE(sk->SetAnimation(0, "land", false));
    ASSERT_TRUE(sk->AddAnimation(0, "idle", true));
    // The first frame is on the renderer as soon as the animation is set, before any engine frame
    // has run.
    EXPECT_EQ(sr->sprite()->name(), "red_land_0");
    Engine::Frame(0.25);
    EXPECT_EQ(sr->sprite()->name(), "red_land_1");
    sk->SetSkin("blue");  // same animation and frame, the other colour
    EXPECT_EQ(sr->sprite()->name(), "blue_land_1");
    Engine::Frame(0.25);  // the landing has run its half second: the idle loop follows
    EXPECT_EQ(sk->animationName(), "idle");
    EXPECT_EQ(sr->sprite()->name(), "blue_idle_0");
    // The idle loop began at 0.5 s, so these two frames show blue_idle_1 and then wrap to
    // blue_idle_0.
    Engine::Frame(0.25);
    Engine::Frame(0.25);
    EXPECT_EQ(sr->sprite()->name(), "blue_idle_0");  // looped round

    testsupport::LogCapture log;
    // An unknown skin or animation is refused with false, and what was playing stays as it was.
    EXPECT_FALSE(sk->SetSkin("green"));
    EXPECT_FALSE(sk->SetSkin("green"));
    EXPECT_FALSE(sk->SetAnimation(0, "dance", true));
    EXPECT_EQ(sk->skin(), "blue");
    EXPECT_EQ(sk->animationName(), "idle");
    EXPECT_EQ(log.Count("green"), 1);  // once, not per call
    EXPECT_EQ(log.Count("dance"), 1);
}

// The world and a canvas draw a particle through the same quad: a sprite that
// is not square keeps its shape, the quad turns with the particle, and its
// tint follows its age.
TEST_F(MotionTest, AParticlesQuadKeepsTheSpritesShapeTurnsAndFades) {
    auto atlas = SpriteAtlas::FromJson(
        R"({"texture":"t.png","width":32,"height":32,"sprites":[{"name":"wide","x":0,"y":0,"w":16,"h":8}]})",
        nullptr, "ptc");
    ASSERT_NE(atlas, nullptr);
    ParticleSystem* ps = MakeSystem();
    ps->sprite = atlas->GetSprite("wide");
    ASSERT_NE(ps->sprite, nullptr);
    ps->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);

    // QuadOf needs only the settings and the particle passed in, so the system is never activated
    // or stepped.
    ParticleSystem::Particle p{};
    p.size = 2.f;
    p.rotation = 90.f;
    p.lifetime = 1.f;
    p.age = 0.5f;
    p.color = Color::white();

    const ParticleSystem::Quad q = ps->QuadOf(p, 1.f);
    // Unturned, the bottom-left corner is (-1, -0.5); a quarter turn takes it to (0.5, -1).
    EXPECT_NEAR(q.corner[0].x, 0.5f, 1e-5f);
    // At size 2 the 16 x 8 sprite is 2 wide and 1 high, and a quarter turn takes (x, y) to (-y,
    // x).
    EXPECT_NEAR(q.corner[0].y, -1.f, 1e-5f);
    EXPECT_NEAR(q.corner[2].x, -0.5f, 1e-5f);
    EXPECT_NEAR(q.corner[2].y, 1.f, 1e-5f);
    // The bottom-left corner samples the sprite's bottom-left texel corner.
    EXPECT_EQ(q.uv[0], Vector2(ps->sprite->uvMin().x, ps->sprite->uvMax().y));
    EXPECT_EQ(q.uv[2], Vector2(ps->sprite->uvMax().x, ps->sprite->uvMin().y));
    // Half the life takes alpha halfway from 255 to 0, which is 127.5; the tolerance accepts
    // rounding either way.
    EXPECT_NEAR(q.color.a, 128, 1);

    // The second argument scales the whole quad, so every corner moves twice as far out.
    const ParticleSystem::Quad twice = ps->QuadOf(p, 2.f);
    EXPECT_NEAR(twice.corner[0].x, 1.f, 1e-5f);
    EXPECT_NEAR(twice.corner[0].y, -2.f, 1e-5f);
}
