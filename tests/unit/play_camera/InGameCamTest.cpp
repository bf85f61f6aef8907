/*
 * Drives an InGameCam by hand, one fixed step at a time, and checks where the camera object ends
 * up. The fixture builds a camera at depth −10 and calls setUp; the tests then start climbs with
 * setPlay_MoveCam and advance them with processSmoothMove, or switch on the sinking and advance it
 * with processFallingEffect. A parameterised group resizes the screen and compares the world
 * positions of the view's edges with values worked out from the aspect ratio. Screen size and
 * GLOBAL::fCamSize outlive a single test, so the fixture puts both back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/play/InGameCam.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Handed straight to the process methods, so no engine frame has to run. The share of the way
// covered in a step is this times the speed: at speed 5 it is 0.1.
constexpr float kStep = 0.02f;

class InGameCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        SetScreen(1080, 1920);
        // Kept because one test overwrites this global, and the change would otherwise carry over
        // into whichever test runs next.
        savedCamSize = GLOBAL::fCamSize;
        go = engine::GameObject::Create("FrontCam");
        go->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        cam = go->AddComponent<engine::Camera>();
        scr = go->AddComponent<InGameCam>();
        // Comes last, since it works on the camera component and the starting position; it zeroes
        // x and y but keeps the −10 depth.
        scr->setUp();
    }
    void TearDown() override {
        GLOBAL::fCamSize = savedCamSize;
        engine::Engine::Reset();
        // The edge tests leave another screen shape behind, so the 9:16 size is set again for
        // whatever runs afterwards.
        SetScreen(1080, 1920);
    }

    // Screen and Input each hold a size of their own; setting them together keeps the two from
    // disagreeing.
    static void SetScreen(int w, int h) {
        engine::Screen::SetSize(w, h);
        engine::Input::SetScreenSize(w, h);
    }

    Vector3 pos() const { return go->transform()->localPosition(); }

    // Climbs until the smooth move ends; the number of steps it took.
    int StepsToClimb(int limit = 1000) {
        int steps = 0;
        // The limit turns a climb that never ends into a failed position check instead of a hung
        // test.
        while (scr->m_bIsCamSmoothMove && steps < limit) {
            scr->processSmoothMove(kStep);
            ++steps;
        }
        return steps;
    }

    float savedCamSize = 0.f;
    engine::GameObject* go = nullptr;
    engine::Camera* cam = nullptr;
    InGameCam* scr = nullptr;
};

// The steps a climb of h takes: each covers a fifth of what is left, and the
// last hundredth is a snap.
int ExpectedClimbSteps(double h) {
    int n = 0;
    double left = h;
    // The step that brings the rest to 0.01 or less is counted too, as the camera snaps within
    // that same step. For a height of 0.5 the rest goes 0.4, 0.32 and so on, and falls below 0.01
    // at step 18; for 1.6 it takes 23 steps and for 3.2 it takes 26.
    while (left > 0.01) {
        left *= 1.0 - kStep * InGameCam::m_fSmmothSpeed;
        ++n;
    }
    return n;
}

TEST_F(InGameCamTest, SetUpPutsTheFrontCameraOnTheGroundAtTheGlobalSize) {
    GLOBAL::fCamSize = 11.5f;
    go->transform()->SetLocalPosition({2.f, 7.f, -10.f});
    // Leaves a climb to y 10 pending, so that setUp has a goal and a running move to clear.
    scr->setPlay_MoveCam(3.f, true);
    scr->m_bIsFallingEffect = true;
    scr->m_bIsPosFinish = true;
    scr->setUp();
    EXPECT_EQ(pos(), (Vector3{0.f, 0.f, -10.f})) << "x and y back to zero, depth kept";
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 11.5f);
    EXPECT_FALSE(scr->m_bIsCamSmoothMove);
    EXPECT_FALSE(scr->m_bIsFallingEffect);
    EXPECT_FALSE(scr->m_bIsPosFinish);
    EXPECT_EQ(scr->m_v3TargetPos, Vector3::zero());
    EXPECT_FLOAT_EQ(scr->m_fLimitPosY, 0.f);
    scr->processSmoothMove(kStep);
    EXPECT_EQ(pos().y, 0.f) << "the old climb is forgotten";
}

TEST_F(InGameCamTest, TheSecondCameraKeepsItsOwnSize) {
    auto* real = engine::GameObject::Create("RealCam");
    auto* realCam = real->AddComponent<engine::Camera>();
    realCam->SetOrthographicSize(7.f);
    auto* realScr = real->AddComponent<InGameCam>();
    // Chosen before setUp, because that call is where a front camera takes on the global size;
    // this type must come through with its 7 untouched.
    realScr->m_eCamType = InGameCam::CamType::Real;
    realScr->setUp();
    EXPECT_FLOAT_EQ(realCam->orthographicSize(), 7.f);
    EXPECT_EQ(realScr->CAMERA(), realCam);
}

TEST_F(InGameCamTest, EachClimbEndsExactlyOneFloorUpOnTime) {
    for (float floor : {0.5f, 1.6f, 3.2f}) {
        SCOPED_TRACE(floor);
        scr->setUp();
        for (int landing = 1; landing <= 3; ++landing) {
            const float from = pos().y;
            scr->setPlay_MoveCam(floor, true);
            EXPECT_EQ(pos().y, from) << "a smooth climb starts where the camera is";
            std::vector<float> ys;
            while (scr->m_bIsCamSmoothMove && ys.size() < 1000) {
                scr->processSmoothMove(kStep);
                ys.push_back(pos().y);
            }
            EXPECT_EQ(static_cast<int>(ys.size()), ExpectedClimbSteps(floor));
            // Stops one short of the end: the final entry equals the goal, so the strict "below
            // the goal" check would fail on it.
            for (size_t i = 1; i + 1 < ys.size(); ++i) {
                EXPECT_GT(ys[i], ys[i - 1]);
                EXPECT_LT(ys[i], from + floor);
            }
            // Compared exactly, because the snap lands on the goal itself. A small remainder at
            // each landing would add up over a long stack.
            EXPECT_EQ(pos().y, from + floor) << "landing " << landing;
        }
        EXPECT_FLOAT_EQ(pos().y, 3.f * floor);
        EXPECT_EQ(pos().z, -10.f);
    }
}

TEST_F(InGameCamTest, ANewClimbDuringAClimbStartsFromWhereTheCameraIs) {
    scr->setPlay_MoveCam(2.f, true);
    for (int i = 0; i < 3; ++i)
        scr->processSmoothMove(kStep);
    // Three steps leave 2 × 0.8³ = 1.024 to go, so the camera is near 0.976 and the new goal is
    // near 2.976.
    const float midway = pos().y;
    ASSERT_GT(midway, 0.f);
    ASSERT_LT(midway, 2.f);
    scr->setPlay_MoveCam(2.f, true);
    EXPECT_FLOAT_EQ(scr->m_v3TargetPos.y, midway + 2.f) << "not 4: the old goal is dropped";
    StepsToClimb();
    EXPECT_FLOAT_EQ(pos().y, midway + 2.f);
}

TEST_F(InGameCamTest, AClimbThatIsNotSmoothIsThereAtOnce) {
    go->transform()->SetLocalPosition({0.5f, 1.f, -10.f});
    scr->setPlay_MoveCam(4.f, false);
    // The height is added to the current y, 1 + 4 = 5, and the sideways offset of 0.5 stays.
    EXPECT_EQ(pos(), (Vector3{0.5f, 5.f, -10.f}));
    EXPECT_FALSE(scr->m_bIsCamSmoothMove);
    scr->processSmoothMove(kStep);
    EXPECT_EQ(pos(), (Vector3{0.5f, 5.f, -10.f}));
}

TEST_F(InGameCamTest, TheSinkingWaitsForItsSwitchThenStopsOnTheGround) {
    scr->setPlay_MoveCam(20.f, false);
    scr->processFallingEffect(kStep);
    EXPECT_EQ(pos().y, 20.f) << "off until the run's end switches it on";

    scr->m_bIsFallingEffect = true;
    std::vector<float> ys;
    // Ends on the finish flag rather than on the height, so the flag has to be raised for the
    // checks below to pass; the cap of 1000 guards against a camera that never arrives.
    while (!scr->m_bIsPosFinish && ys.size() < 1000) {
        scr->processFallingEffect(kStep);
        ys.push_back(pos().y);
    }
    for (size_t i = 1; i < ys.size(); ++i)
        EXPECT_LT(ys[i], ys[i - 1]);
    EXPECT_EQ(pos().y, 0.f);
    EXPECT_EQ(pos().z, -10.f);
    // It is switched on for one second at the end of a run: that must be enough.
    EXPECT_LE(ys.size() * kStep, 1.f);
    scr->processFallingEffect(kStep);
    EXPECT_EQ(pos().y, 0.f) << "never below the ground";
}

TEST_F(InGameCamTest, TheSinkingFollowsItsSpeedAndStopsWhenSwitchedOff) {
    scr->m_fFallingEffectSpeed = 5.f;
    scr->setPlay_MoveCam(10.f, false);
    scr->m_bIsFallingEffect = true;
    scr->processFallingEffect(kStep);
    EXPECT_FLOAT_EQ(pos().y, 9.f) << "a tenth of the way at 5 per second in 0.02 s";
    scr->m_bIsFallingEffect = false;
    scr->processFallingEffect(kStep);
    EXPECT_FLOAT_EQ(pos().y, 9.f);
    // Switching off midway freezes the camera at 9 without reporting an arrival.
    EXPECT_FALSE(scr->m_bIsPosFinish);

    // A speed that covers the whole way in one step lands on the ground at once.
    scr->m_fFallingEffectSpeed = 100.f;
    // 100 × 0.02 is twice the way, so without a clamp this step would carry the camera from 9 to
    // −9.
    scr->m_bIsFallingEffect = true;
    scr->processFallingEffect(kStep);
    EXPECT_EQ(pos().y, 0.f);
    EXPECT_TRUE(scr->m_bIsPosFinish);
}

struct SideCase {
    int width;
    int height;
    engine::RenderMode mode;
};

class InGameCamSideTest : public InGameCamTest, public ::testing::WithParamInterface<SideCase> {};

// The markers as the play scene lays them: on a screen-space interface,
// anchored to the middle of each screen edge.
TEST_P(InGameCamSideTest, MarkersOnTheScreenEdgesBecomeTheViewsEdgesInTheWorld) {
    const SideCase c = GetParam();
    // The fixture has already run setUp at 1080×1920, and it is not run again here, so the view
    // has to follow the new shape by itself.
    SetScreen(c.width, c.height);

    auto* uiGo = engine::GameObject::Create("UIRoot");
    uiGo->AddComponent<engine::RectTransform>();
    uiGo->AddComponent<engine::CanvasScaler>();
    auto* canvas = uiGo->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(c.mode);
    if (c.mode == engine::RenderMode::ScreenSpaceCamera) {
        // The interface's own camera somewhere else in the world, at another size.
        auto* uiCamGo = engine::GameObject::Create("UICam");
        // Far from the play camera on purpose: a marker's own world position would lie near this
        // spot, so the checks pass only if it is converted through the screen into the front
        // camera's view.
        uiCamGo->transform()->SetLocalPosition({100.f, -50.f, -20.f});
        auto* uiCam = uiCamGo->AddComponent<engine::Camera>();
        uiCam->SetOrthographicSize(9.6f);
        canvas->SetWorldCamera(uiCam);
        canvas->SetPlaneDistance(10.f);
    }
    // Left, right, top, bottom: the index doubles as the slot in m_rectTrnSide, so this order has
    // to match SideType.
    const Vector2 anchors[4] = {{0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.5f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        auto* rt = engine::RectTransform::CreateObject("Side", uiGo->transform());
        rt->SetAnchors(anchors[i], anchors[i]);
        rt->SetSizeDelta({10.f, 10.f});
        scr->m_rectTrnSide[static_cast<size_t>(i)] = rt;
    }

    // High up the stack, as at the end of a long run.
    go->transform()->SetLocalPosition({0.f, 40.f, -10.f});
    // A screen taller than 9:16 keeps the 9:16 view's width and sees more
    // above and below; a wider one keeps its height.
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    // At 1080×2340 the factor is 0.5625 / 0.4615 = 1.21875, which makes the half width 0.5625 of
    // the camera size, as at 9:16. At 1536×2048 the ratio is 0.75, max keeps the factor at 1, and
    // the half width grows to 0.75 of the size.
    const float halfH = GLOBAL::fCamSize * std::max(1.f, (9.f / 16.f) / aspect);
    const float halfW = halfH * aspect;
    const Vector3 left = scr->getSideWorldPos(InGameCam::SideType::Left);
    const Vector3 right = scr->getSideWorldPos(InGameCam::SideType::Right);
    const Vector3 top = scr->getSideWorldPos(InGameCam::SideType::Top);
    const Vector3 bottom = scr->getSideWorldPos(InGameCam::SideType::Bottom);
    EXPECT_NEAR(left.x, -halfW, 1e-3);
    EXPECT_NEAR(left.y, 40.f, 1e-3);
    EXPECT_NEAR(right.x, halfW, 1e-3);
    EXPECT_NEAR(top.x, 0.f, 1e-3);
    EXPECT_NEAR(top.y, 40.f + halfH, 1e-3);
    EXPECT_NEAR(bottom.y, 40.f - halfH, 1e-3);

    // Without its markers the camera answers from its own view, the same places.
    for (auto& ref : scr->m_rectTrnSide)
        ref = {};
    EXPECT_NEAR(scr->getSideWorldPos(InGameCam::SideType::Left).x, left.x, 1e-3);
    EXPECT_NEAR(scr->getSideWorldPos(InGameCam::SideType::Top).y, top.y, 1e-3);
}

// The 9:16 shape itself, a taller one and a wider one, which take both branches of the height
// rule; the last repeats the tall shape with the interface drawn by its own camera.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, InGameCamSideTest,
                         ::testing::Values(SideCase{1080, 1920, engine::RenderMode::ScreenSpaceOverlay},
                                           SideCase{1080, 2340, engine::RenderMode::ScreenSpaceOverlay},
                                           SideCase{1536, 2048, engine::RenderMode::ScreenSpaceOverlay},
                                           SideCase{1080, 2340, engine::RenderMode::ScreenSpaceCamera}));

}  // namespace
