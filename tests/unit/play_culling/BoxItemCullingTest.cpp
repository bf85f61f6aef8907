#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "game/base/GLOBAL.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

constexpr float kFloor = 1.6f;
constexpr int kFloors = 60;

// The real play scene mid-run, with a stack of kFloors landed boxes built
// directly and the character and the camera on top of it.
class BoxItemCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config config;
        config.dataDir = dir.path() / "data";
        config.assetsDir = assets;
        app = std::make_unique<engine::HeadlessApp>(config);
        ASSERT_TRUE(app->LoadScene("InGame"));
        ASSERT_TRUE(app->StepUntil(
            [] { return InGameMgr::HasInstance() && GLOBAL::eInGameState == ED::InGameState::Ready; }, 600));
        mgr = InGameMgr::Instance();
        ASSERT_TRUE(mgr->setPlay(nullptr));
        ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eInGameState == ED::InGameState::Play; }, 600));
        BuildStack();
    }
    void TearDown() override {
        app.reset();
        testsupport::ResetPlayState();
    }

    void BuildStack() {
        mgr->setInit_BoxItem();
        mgr->m_bIsBoxRespawn = false;
        mgr->m_fBoxCreateCurTime = 1e9f;  // no box from the spawner
        for (int n = 1; n <= kFloors; ++n) {
            engine::GameObject* go =
                engine::Instantiate(mgr->m_goBoxItemBase.get(), mgr->m_trnBoxItemRoot.get());
            go->transform()->SetLocalPosition({8.5f, kFloor * static_cast<float>(n), 0.f});
            go->SetActive(true);
            auto* box = go->GetComponent<BoxItem>();
            box->setPlayMove(ED::DirectionType::Left, n, -8.5f, false);
            box->setColStopMove();
            go->transform()->SetLocalPosition({0.f, kFloor * static_cast<float>(n), 0.f});
            mgr->m_listBoxItem.emplace_back(box);
        }
        mgr->m_nCurLandingBoxIndex = kFloors;
        mgr->setCurFloorPos();
        cam()->setUp();
        cam()->setPlay_MoveCam(kFloor * kFloors, false);
        app->Step(1);
    }

    InGameCam* cam() const { return mgr->m_scrFrontCam.get(); }
    bool Active(int floor) const { return mgr->getBoxItem(floor)->gameObject()->activeInHierarchy(); }
    // Floors whose box overlaps the camera's view but is switched off.
    std::vector<int> MissingInView() const {
        const float y = cam()->transform()->position().y;
        const float half = cam()->CAMERA()->orthographicSize();
        std::vector<int> missing;
        for (int n = 1; n <= kFloors; ++n) {
            const bool inView =
                kFloor * static_cast<float>(n - 1) < y + half && kFloor * static_cast<float>(n) > y - half;
            if (inView && !Active(n))
                missing.push_back(n);
        }
        return missing;
    }
    // Colliders found over the top of a floor's box.
    static size_t CollidersAt(int floor) {
        return engine::Physics2D::OverlapBoxAll({0.f, kFloor * static_cast<float>(floor) - 0.1f},
                                                {0.5f, 0.1f}, 0.f)
            .size();
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    InGameMgr* mgr = nullptr;
};

TEST_F(BoxItemCullingTest, BoxesFarBelowTheViewAreSwitchedOffAndLeaveThePhysics) {
    EXPECT_EQ(MissingInView(), std::vector<int>{});
    // The standing box and the eight below it stay on for the perfect effects.
    for (int n = kFloors - 8; n <= kFloors; ++n)
        EXPECT_TRUE(Active(n)) << "floor " << n;
    for (int n : {1, 10, 30, 40})
        EXPECT_FALSE(Active(n)) << "floor " << n;
    EXPECT_EQ(CollidersAt(10), 0u);
    EXPECT_GT(CollidersAt(kFloors), 0u);

    // A new stack in place of the old one is judged afresh.
    BuildStack();
    EXPECT_FALSE(Active(10));
    EXPECT_TRUE(Active(kFloors));
    EXPECT_EQ(MissingInView(), std::vector<int>{});
}

TEST_F(BoxItemCullingTest, BoxesComeBackAsTheCameraSinksPastThem) {
    ASSERT_FALSE(Active(10));
    // The end of a run: the camera sinks to the ground within about a second.
    cam()->m_fLimitPosY = 0.f;
    cam()->m_bIsFallingEffect = true;
    for (int frame = 0; frame < 90 && !cam()->m_bIsPosFinish; ++frame) {
        app->Step(1);
        ASSERT_EQ(MissingInView(), std::vector<int>{}) << "frame " << frame;
    }
    ASSERT_TRUE(cam()->m_bIsPosFinish);
    EXPECT_TRUE(Active(1));
    EXPECT_TRUE(Active(5));
    EXPECT_GT(CollidersAt(5), 0u);
    // Passed over on the way down, now far above the view again.
    EXPECT_FALSE(Active(30));
    // The character's floor and the ones below it never went.
    for (int n = kFloors - 8; n <= kFloors; ++n)
        EXPECT_TRUE(Active(n)) << "floor " << n;
}

TEST_F(BoxItemCullingTest, AMovingBoxStaysOnUntilItStops) {
    // The camera down at floor 20, so floor 20's box is on; it starts moving
    // (on the spot, so the run goes on) and the camera goes back to the top.
    cam()->setPlay_MoveCam(-kFloor * (kFloors - 20), false);
    app->Step(1);
    BoxItem* box = mgr->getBoxItem(20);
    ASSERT_TRUE(Active(20));
    box->m_bIsMove = true;
    box->boxMoveSpeed = 0.f;
    cam()->setPlay_MoveCam(kFloor * (kFloors - 20), false);
    app->Step(3);
    EXPECT_TRUE(Active(20));
    EXPECT_FALSE(Active(25));

    box->setStopMove();
    app->Step(1);
    EXPECT_FALSE(Active(20));
    EXPECT_EQ(GLOBAL::eInGameState, ED::InGameState::Play);
}

}  // namespace
