#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/play/ParabolaMove.h"

namespace {

using engine::Vector3;

// The character's flights advance by the fixed step times the jump multiplier.
constexpr float kJumpStep = 0.02f * 1.2f;

class ParabolaMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        go = engine::GameObject::Create("Unit");
        flight = go->AddComponent<ParabolaMove>();
        flight->setUp(ParabolaMove::WorldType::Type_2D);
    }
    void TearDown() override { engine::Engine::Reset(); }

    Vector3 pos() const { return go->transform()->localPosition(); }

    // A main jump as the character makes it: up 5 and back to where it stood.
    void ShootJump(Vector3 at, float height = 5.f) {
        flight->Shoot(
            go->transform(), at, at, 60.f, at.y + height, [this] { ++finished; }, [this] { ++descended; });
    }

    engine::GameObject* go = nullptr;
    ParabolaMove* flight = nullptr;
    int finished = 0;
    int descended = 0;
};

TEST_F(ParabolaMoveTest, MainJumpRisesToItsApexAndLandsWhereItStarted) {
    const Vector3 at{0.4f, 3.2f, 0.f};
    ShootJump(at);
    EXPECT_TRUE(flight->IsPlaying());
    EXPECT_EQ(pos(), at);
    // Launch speed and duration of a 5-unit jump under gravity 60.
    EXPECT_NEAR(flight->ty, std::sqrt(600.f), 1e-4);
    EXPECT_NEAR(flight->dat, 2.f * std::sqrt(10.f / 60.f), 1e-5);

    float top = at.y;
    int steps = 0;
    int descendStep = -1;
    float prevY = at.y;
    while (flight->IsPlaying() && steps < 1000) {
        flight->processFiexdUpdate(kJumpStep);
        ++steps;
        if (descended == 1 && descendStep < 0) {
            descendStep = steps;
            // It fires on the first step that is lower than the one before.
            EXPECT_LT(pos().y, prevY);
        }
        EXPECT_NEAR(pos().x, at.x, 1e-6);
        top = std::max(top, pos().y);
        prevY = pos().y;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(descended, 1);
    // 0.817 flight seconds in 0.024 steps: 35 steps, 0.70 s of the game's clock.
    EXPECT_EQ(steps, 35);
    // Steps sample the arc, so the highest one lies just under the apex.
    EXPECT_LE(top, at.y + 5.f + 1e-4f);
    EXPECT_GT(top, at.y + 5.f - 60.f * kJumpStep * kJumpStep);
    // The apex is at 0.408 flight s, between steps 17 and 18: the descent shows at 18.
    EXPECT_EQ(descendStep, 18);
    // The last step lies a little past the landing time, so a little below the floor.
    EXPECT_LT(pos().y, at.y);
    EXPECT_GT(pos().y, at.y - 0.6f);

    // Further steps neither move it nor call anything again.
    const Vector3 landed = pos();
    flight->processFiexdUpdate(kJumpStep);
    EXPECT_EQ(pos(), landed);
    EXPECT_EQ(finished, 1);
}

TEST_F(ParabolaMoveTest, ASideFlightEndsExactlyOnItsEndPointAndPassesItsApex) {
    // The fail flight: sideways to x = -2.9, down to height 1, apex 1.5 above the start.
    const Vector3 start{0.f, 0.f, 0.f};
    const Vector3 end{-2.9f, 1.f, 0.f};
    flight->Shoot(
        go->transform(), start, end, 60.f, 1.5f, [this] { ++finished; }, nullptr);
    EXPECT_NEAR(flight->dat, 0.353f, 0.0005f);
    const float dat = flight->dat;
    const float apexTime = flight->ty / 60.f;

    flight->processFiexdUpdate(apexTime);
    EXPECT_NEAR(pos().y, 1.5f, 1e-4);
    EXPECT_NEAR(pos().x, end.x * apexTime / dat, 1e-4);
    flight->processFiexdUpdate(dat - apexTime);
    EXPECT_FALSE(flight->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(pos().x, end.x, 1e-4);
    EXPECT_NEAR(pos().y, end.y, 1e-4);
}

TEST_F(ParabolaMoveTest, AStepPastTheEndStillMovesToThatMomentsPoint) {
    const Vector3 at{0.f, 2.f, 0.f};
    ShootJump(at, 0.8f);  // the bounce after a landing
    EXPECT_NEAR(flight->dat, 2.f * std::sqrt(1.6f / 60.f), 1e-5);
    const float t = flight->dat + 0.1f;
    flight->processFiexdUpdate(t);
    EXPECT_FALSE(flight->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(pos().y, at.y + flight->ty * t - 30.f * t * t, 1e-4);
    EXPECT_LT(pos().y, at.y - 0.5f);
    // Straight down from its apex in one step counts as coming down.
    EXPECT_EQ(descended, 1);
}

TEST_F(ParabolaMoveTest, StopCallsTheFinishOnlyWhenAsked) {
    ShootJump({0.f, 0.f, 0.f});
    for (int i = 0; i < 5; ++i)
        flight->processFiexdUpdate(kJumpStep);
    const Vector3 held = pos();
    flight->Stop(false);
    EXPECT_FALSE(flight->IsPlaying());
    EXPECT_EQ(finished, 0);
    flight->processFiexdUpdate(kJumpStep);
    EXPECT_EQ(pos(), held);
    EXPECT_EQ(descended, 0);

    ShootJump({0.f, 0.f, 0.f});
    flight->processFiexdUpdate(kJumpStep);
    flight->Stop(true);
    EXPECT_FALSE(flight->IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(ParabolaMoveTest, ANewShotReplacesTheFlightWithoutItsFinish) {
    int firstFinished = 0;
    flight->Shoot(
        go->transform(), {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 60.f, 5.f, [&] { ++firstFinished; }, nullptr);
    for (int i = 0; i < 10; ++i)
        flight->processFiexdUpdate(kJumpStep);
    ShootJump({1.f, 1.f, 0.f}, 0.8f);
    EXPECT_EQ(pos(), Vector3(1.f, 1.f, 0.f));
    while (flight->IsPlaying())
        flight->processFiexdUpdate(kJumpStep);
    EXPECT_EQ(firstFinished, 0);
    EXPECT_EQ(finished, 1);
}

// The landing chain shoots the bounce from inside the jump's finish, and the
// bounce's own finish from inside the bounce: each runs once and the new
// flight is left running.
TEST_F(ParabolaMoveTest, AFinishThatShootsAgainStartsTheNextFlight) {
    int bounces = 0;
    std::function<void()> onFinish = [&] {
        ++finished;
        if (bounces++ < 2)
            flight->Shoot(go->transform(), pos(), pos(), 60.f, pos().y + 0.8f, onFinish, nullptr);
    };
    flight->Shoot(go->transform(), {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 60.f, 5.f, onFinish, nullptr);
    int steps = 0;
    while (flight->IsPlaying() && steps++ < 1000)
        flight->processFiexdUpdate(kJumpStep);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(bounces, 3);
}

TEST_F(ParabolaMoveTest, ADescendCallbackThatStopsTheFlightKeepsItWhereItWas) {
    flight->Shoot(
        go->transform(), {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 60.f, 5.f, [this] { ++finished; },
        [this] {
            ++descended;
            flight->Stop(false);
        });
    float prev = 0.f;
    while (flight->IsPlaying()) {
        prev = pos().y;
        flight->processFiexdUpdate(kJumpStep);
    }
    EXPECT_EQ(descended, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_FLOAT_EQ(pos().y, prev);
}

TEST_F(ParabolaMoveTest, TwoDimensionalFlightsKeepDepthAtZero) {
    flight->Shoot(
        go->transform(), {0.f, 0.f, 0.7f}, {3.f, 0.f, 2.f}, 60.f, 1.5f, [this] { ++finished; }, nullptr);
    EXPECT_FLOAT_EQ(pos().z, 0.7f);  // placed on its start point as given
    EXPECT_EQ(flight->tz, 0.f);
    while (flight->IsPlaying()) {
        flight->processFiexdUpdate(0.01f);
        EXPECT_EQ(pos().z, 0.f);
    }
    EXPECT_EQ(go->transform()->localRotation(), engine::Quaternion::identity());
}

TEST_F(ParabolaMoveTest, ThreeDimensionalFlightsMoveInDepthAndFaceTheirWay) {
    flight->setUp(ParabolaMove::WorldType::Type_3D);
    const Vector3 end{2.f, 0.f, 4.f};
    flight->Shoot(go->transform(), {0.f, 0.f, 0.f}, end, 60.f, 2.f, nullptr, nullptr);
    const float dat = flight->dat;
    Vector3 before = pos();
    flight->processFiexdUpdate(dat * 0.25f);
    const Vector3 heading = (pos() - before).normalized();
    const Vector3 facing = go->transform()->localRotation() * Vector3::forward();
    EXPECT_GT(Vector3::Dot(heading, facing), 0.999f);
    EXPECT_NEAR(pos().z, end.z * 0.25f, 1e-4);
    flight->processFiexdUpdate(dat * 0.75f);
    EXPECT_NEAR(pos().x, end.x, 1e-4);
    EXPECT_NEAR(pos().z, end.z, 1e-4);
    EXPECT_NEAR(pos().y, end.y, 1e-3);
}

// An apex below the start has no real arc: the flight ends at its first step,
// instead of flying off with a speed that is not a number.
TEST_F(ParabolaMoveTest, AnApexBelowTheStartEndsAtTheFirstStep) {
    flight->Shoot(
        go->transform(), {1.f, 2.f, 0.f}, {1.f, 2.f, 0.f}, 60.f, 1.f, [this] { ++finished; },
        [this] { ++descended; });
    flight->processFiexdUpdate(kJumpStep);
    EXPECT_FALSE(flight->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(std::isnan(pos().y));
    EXPECT_NEAR(pos().y, 2.f - 30.f * kJumpStep * kJumpStep, 1e-5);
}

}  // namespace
