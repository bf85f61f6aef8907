/*
 * Checks the rigid bodies against Box2D's arithmetic and against how objects are used in a scene.
 * Some tests compute the velocity or position a push must give and compare it; others drop shapes
 * on a floor, move colliders between parents, or switch bodies off and on. Time moves in two ways:
 * Physics2D::Simulate runs one step directly, while Engine::Frame gathers time and steps once a
 * fixed step is full. Both work on the same physics state, which is reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
// The tests work out turning in radians, but angularVelocity reports degrees per second.
constexpr float kRad2Deg = 180.f / 3.14159265358979f;

class BodyTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        Engine::Reset();
        // Many tests switch gravity off, so it is put back for the next one.
        Physics2D::SetGravity({0.f, -9.81f});
    }

    // A dynamic body with a 1 × 1 box collider.
    static Rigidbody2D* Crate(const std::string& name, Vector2 at, float mass = 1.f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider2D>();
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetMass(mass);
        return rb;
    }

    static void Floor() {
        GameObject* floor = GameObject::Create("floor");
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});  // top surface at y = 0
        floor->AddComponent<BoxCollider2D>()->SetSize({40.f, 1.f});
    }

    // Runs steps until s is covered, about 25 for half a second. The float sum may drift by a
    // step, so use it for waiting and not for exact counts.
    static void Seconds(float s) {
        for (float t = 0.f; t < s; t += kStep)
            Engine::Frame(kStep);
    }
};

TEST_F(BodyTest, ImpulsesAndTorquesChangeVelocityAsBox2DSays) {
    Physics2D::SetGravity({0.f, 0.f});
    // A 1 × 1 box of mass 2 turns about its centre with I = m (w² + h²) / 12 = 1/3.
    const float inertia = 2.f * 2.f / 12.f;
    struct Case {
        const char* what;
        std::function<void(Rigidbody2D*)> push;
        bool step;  // a Force acts over the next step; an Impulse at once
        Vector2 velocity;
        float angularDegrees;
    };
    // With mass 2 and inertia 1/3: the impulse (3, 4) gives (1.5, 2); a force of 10 over 0.02 s
    // gives 10 / 2 × 0.02 = 0.1; an angular impulse of 0.5 gives 1.5 rad/s, about 85.9 degrees per
    // second; a torque of -1 over one step gives -0.06 rad/s, about -3.44 degrees per second.
    const Case cases[] = {
        {"impulse",
         [](Rigidbody2D* rb) {
             rb->AddForce({3.f, 4.f}, ForceMode2D::Impulse);
         },
         false,
         {1.5f, 2.f},
         0.f},
        {"force over one step",
         [](Rigidbody2D* rb) {
             rb->AddForce({10.f, 0.f});
         },
         true,
         {10.f / 2.f * kStep, 0.f},
         0.f},
        {"angular impulse",
         [](Rigidbody2D* rb) { rb->AddTorque(0.5f, ForceMode2D::Impulse); },
         false,
         {0.f, 0.f},
         0.5f / inertia * kRad2Deg},
        {"torque over one step",
         [](Rigidbody2D* rb) { rb->AddTorque(-1.f); },
         true,
         {0.f, 0.f},
         -1.f * kStep / inertia * kRad2Deg},
        {"impulse off centre",
         [](Rigidbody2D* rb) {
             // The push acts half a unit right of the centre, so it also turns the box: 0.5 × 1 =
             // 0.5, the same spin as the angular impulse above. The linear part is 1 / 2 = 0.5.
             rb->AddForceAtPosition({0.f, 1.f}, rb->position() + Vector2{0.5f, 0.f}, ForceMode2D::Impulse);
         },
         false,
         {0.f, 0.5f},
         0.5f * 1.f / inertia * kRad2Deg},
    };
    for (const Case& c : cases) {
        Rigidbody2D* rb = Crate("crate", {3.f, 7.f}, 2.f);
        EXPECT_NEAR(rb->inertia(), inertia, 1e-5f) << c.what;
        c.push(rb);
        if (c.step)
            Physics2D::Simulate(kStep);
        EXPECT_NEAR(rb->velocity().x, c.velocity.x, 1e-5f) << c.what;
        EXPECT_NEAR(rb->velocity().y, c.velocity.y, 1e-5f) << c.what;
        EXPECT_NEAR(rb->angularVelocity(), c.angularDegrees, 1e-3f) << c.what;
        // Removes the crate, as the next case puts its own at the same spot.
        Engine::Reset();
    }
}

TEST_F(BodyTest, OnlySimulatedDynamicBodiesArePushed) {
    Physics2D::SetGravity({0.f, 0.f});
    Rigidbody2D* kinematic = Crate("kinematic", {0.f, 0.f});
    kinematic->SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D* parked = Crate("parked", {5.f, 0.f});
    parked->SetSimulated(false);
    // Two separate reasons to ignore a push: the first body is kinematic, the second dynamic but
    // not simulated.
    for (Rigidbody2D* rb : {kinematic, parked}) {
        rb->AddForce({1.f, 1.f}, ForceMode2D::Impulse);
        rb->AddTorque(1.f, ForceMode2D::Impulse);
        EXPECT_EQ(rb->velocity(), Vector2::zero()) << rb->gameObject()->name();
        EXPECT_EQ(rb->angularVelocity(), 0.f) << rb->gameObject()->name();
    }
    // A kinematic body moves by its velocity alone.
    kinematic->SetVelocity({1.f, 0.f});
    Physics2D::Simulate(kStep);
    EXPECT_NEAR(kinematic->transform()->position().x, kStep, 1e-6f);
}

TEST_F(BodyTest, ABodyWithoutCollidersStillTurns) {
    Physics2D::SetGravity({0.f, 0.f});
    GameObject* go = GameObject::Create("piece");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetMass(4.f);
    // Box2D takes inertia from the shapes, so a body without any would have none and no torque
    // could turn it. A disc of radius 0.5 is used instead, m r² / 2 = 4 × 0.25 / 2 = 0.5, and the
    // impulse of 1 below then gives 2 rad/s.
    EXPECT_NEAR(rb->inertia(), 0.5f, 1e-6f);  // a disc of diameter 1: 4 × 0.25² / 2 × 4
    rb->AddTorque(1.f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->angularVelocity(), 2.f * kRad2Deg, 1e-3f);
}

TEST_F(BodyTest, FallingRunsInTheFixedStepAndFollowsBox2DsIntegration) {
    Rigidbody2D* rb = Crate("crate", {0.f, 10.f});
    Rigidbody2D* floating = Crate("floating", {5.f, 10.f});
    floating->SetGravityScale(0.f);

    Engine::Frame(0.01);  // shorter than a fixed step: nothing moves
    EXPECT_EQ(rb->transform()->position().y, 10.f);
    Engine::Frame(0.01);  // the accumulator now holds one step
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-5f);
    // Semi-implicit Euler: after n steps y = y0 - g h² n (n + 1) / 2.
    for (int i = 0; i < 9; ++i)
        Engine::Frame(kStep);
    // One step from the two short frames plus nine here makes ten. The speed is 10 × 0.1962 =
    // 1.962, and 10 × 11 / 2 = 55 gives a drop of 9.81 × 0.0004 × 55, about 0.216.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep * 10.f, 1e-4f);
    EXPECT_NEAR(rb->transform()->position().y, 10.f - 9.81f * kStep * kStep * 55.f, 1e-4f);
    EXPECT_EQ(floating->transform()->position().y, 10.f);
}

TEST_F(BodyTest, BodiesFallOntoAStaticFloorStackAndComeToRest) {
    Floor();
    Rigidbody2D* low = Crate("low", {0.f, 3.f});
    // Starts above the first crate and a little to the side, so it lands on top slightly off
    // centre.
    Rigidbody2D* high = Crate("high", {0.1f, 5.f});
    // Dropped on its corner, this one tumbles over and lies flat.
    Rigidbody2D* tumbler = Crate("tumbler", {6.f, 4.f});
    // The turn is set on the transform, not on the body, and has to reach the simulation from
    // there.
    tumbler->transform()->SetEulerAngles({0.f, 0.f, 60.f});
    GameObject* ballObject = GameObject::Create("ball");
    ballObject->transform()->SetPosition({-6.f, 2.f, 0.f});
    ballObject->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    Rigidbody2D* ball = ballObject->AddComponent<Rigidbody2D>();

    Seconds(5.f);
    for (Rigidbody2D* rb : {low, high, tumbler, ball}) {
        EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name();
        EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 1e-3f) << rb->gameObject()->name();
        // The transform shows where the body came to rest.
        EXPECT_NEAR(rb->transform()->position().x, rb->position().x, 1e-5f);
        EXPECT_NEAR(rb->transform()->position().y, rb->position().y, 1e-5f);
    }
    // Box2D lets resting shapes sink by up to its linear slop (0.005) per contact.
    EXPECT_NEAR(low->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(high->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.02f);
    EXPECT_NEAR(tumbler->transform()->position().y, 0.5f, 0.02f);
    const float angle = tumbler->transform()->eulerAngles().z;
    // Folds the angle to the nearest quarter turn, so lying on any face passes: 89.7 gives -0.3.
    // The check against 360 then rejects the face it started on, where 0.3 stays 0.3 but 90 stays
    // 90.
    const float offSquare = std::fabs(std::remainder(angle, 90.f));
    EXPECT_LT(offSquare, 1.f) << angle;
    EXPECT_GT(std::fabs(std::remainder(angle, 360.f)), 1.f)
        << "it should have tipped over, not stood back up";
    // Resting bodies write nothing: their transforms stay as they are.
    const uint64_t version = low->transform()->version();
    Seconds(0.5f);
    EXPECT_EQ(low->transform()->version(), version);
}

TEST_F(BodyTest, CollidersOnChildrenMoveWithTheirBody) {
    Physics2D::SetGravity({0.f, 0.f});
    GameObject* root = GameObject::Create("root");
    auto* rb = root->AddComponent<Rigidbody2D>();
    GameObject* arm = GameObject::Create("arm", root->transform());
    arm->transform()->SetLocalPosition({2.f, 0.f, 0.f});
    auto* armBox = arm->AddComponent<BoxCollider2D>();
    // Brings the new objects into the simulation without a step, so the attachment can be checked
    // before anything moves.
    Physics2D::SyncTransforms();
    EXPECT_EQ(armBox->attachedRigidbody(), rb);
    rb->SetVelocity({0.f, 5.f});
    for (int i = 0; i < 10; ++i)
        Physics2D::Simulate(kStep);
    // Ten steps of 0.02 s at speed 5 are 1 unit. The arm, 2 to the side, is then at (2, 1), where
    // the query looks.
    EXPECT_NEAR(root->transform()->position().y, 1.f, 1e-4f);
    auto hits = Physics2D::OverlapBoxAll({2.f, 1.f}, {0.2f, 0.2f}, 0.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], armBox);

    // The arm leaves the body: it becomes a static collider where it stands.
    arm->transform()->SetParent(nullptr);
    Physics2D::SyncTransforms();
    EXPECT_EQ(armBox->attachedRigidbody(), nullptr);
    for (int i = 0; i < 10; ++i)
        Physics2D::Simulate(kStep);
    // The arm is still found at (2, 1) while the root has gone on by another unit to 2.
    EXPECT_EQ(Physics2D::OverlapBoxAll({2.f, 1.f}, {0.2f, 0.2f}, 0.f).size(), 1u);
    EXPECT_NEAR(root->transform()->position().y, 2.f, 1e-4f);
}

TEST_F(BodyTest, SimulationOffFreezesTheBodyAndHidesItsColliders) {
    Rigidbody2D* rb = Crate("piece", {0.f, 0.f});
    rb->SetSimulated(false);
    // Gravity is on in this test, so a simulated crate would have fallen.
    Seconds(0.5f);
    EXPECT_EQ(rb->transform()->position().y, 0.f);
    EXPECT_TRUE(Physics2D::OverlapBoxAll({0.f, 0.f}, {0.5f, 0.5f}, 0.f).empty());

    // What a burst effect does: put the piece back, switch it on, kick it.
    rb->transform()->SetLocalPosition({1.f, 2.f, 0.f});
    rb->transform()->SetLocalEulerAngles({0.f, 0.f, 0.f});
    // Must come before the kick, since a body that is not simulated ignores impulses.
    rb->SetSimulated(true);
    rb->AddForce({0.f, 5.f}, ForceMode2D::Impulse);
    // Read before a step has run: switching the body on takes over the place set on the transform.
    EXPECT_EQ(rb->position(), (Vector2{1.f, 2.f}));
    EXPECT_NEAR(rb->velocity().y, 5.f, 1e-5f);
    EXPECT_EQ(Physics2D::OverlapBoxAll({1.f, 2.f}, {0.5f, 0.5f}, 0.f).size(), 1u);
    // One step of gravity leaves 5 - 0.196 = 4.804, so the piece rises by about 0.096.
    Engine::Frame(kStep);
    EXPECT_GT(rb->transform()->position().y, 2.f);
}

TEST_F(BodyTest, ADeactivatedBodyKeepsItsVelocityForLater) {
    Physics2D::SetGravity({0.f, 0.f});
    Rigidbody2D* rb = Crate("crate", {0.f, 0.f});
    rb->SetVelocity({2.f, 0.f});
    rb->gameObject()->SetActive(false);
    EXPECT_EQ(rb->velocity(), (Vector2{2.f, 0.f}));
    // No physics world is left while the one body is inactive, so its velocity has to be kept
    // outside the world.
    EXPECT_EQ(Physics2D::worldCount(), 0);
    rb->gameObject()->SetActive(true);
    Physics2D::Simulate(kStep);
    // One step at the kept velocity: 2 × 0.02 = 0.04.
    EXPECT_NEAR(rb->transform()->position().x, 2.f * kStep, 1e-6f);
}

}  // namespace
