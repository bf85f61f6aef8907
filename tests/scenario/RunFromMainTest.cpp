#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/ContentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/play/InGameMgr.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

// The play scene as the main screen starts it: the data is loaded already,
// the countdown starts by itself, there are no testing buttons, and the end
// of a run covers the screen and asks for the main scene.
class RunFromMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        // Stands in for the main scene: it only has to be there to be loaded.
        engine::SceneManager::RegisterScene(
            "Main", [](engine::Scene&) { engine::GameObject::Create("MainStandIn"); });
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        c.seed = 3;
        app = std::make_unique<engine::HeadlessApp>(c);
        // What the boot and the main screen did before the player tapped play.
        TableMgr::Instance()->setUp();
        GLOBAL::loadAtlas();
        Account::Instance()->setLoad();
        GLOBAL::eStartType = ED::StartType::Main;
        GLOBAL::eFlowState = ED::FlowState::Main;
        ASSERT_TRUE(app->LoadScene("InGame"));
    }
    void TearDown() override {
        app.reset();
        testsupport::ResetPlayState();
    }

    static bool InPlay() { return GLOBAL::eInGameState == ED::InGameState::Play; }
    static bool InMain() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "Main";
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
};

TEST_F(RunFromMainTest, TheRunStartsByItselfAndItsEndGoesBackToTheMainScene) {
    // The transition uncovers the scene, then the one-second count runs alone.
    ASSERT_TRUE(app->StepUntil(InPlay, 600)) << "the countdown never started by itself";
    InGameMgr* mgr = InGameMgr::Instance();
    ASSERT_TRUE(mgr->m_scrUI);
    EXPECT_FALSE(mgr->m_scrUI->m_goInGameStartBtn->activeSelf());
    EXPECT_FALSE(mgr->m_scrUI->m_gotestAuto->activeSelf());
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::InGame);

    // Nobody taps: the first box knocks the character off the ground, which
    // is below the continue's floor, so the run ends and counts.
    ASSERT_TRUE(app->StepUntil(InMain, 1200)) << "the end of the run never left for the main scene";
    EXPECT_TRUE(GLOBAL::bIsSceneMove) << "the main scene is told it was reached by a transition";
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 1);
    EXPECT_EQ(GLOBAL::eInGameState, ED::InGameState::Result) << "the last run's state is kept";
}

}  // namespace
