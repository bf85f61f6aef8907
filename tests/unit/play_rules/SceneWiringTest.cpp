/*
 * Checks that wiring mistakes in a scene stop a checked build with a message that says what is
 * wrong. Each failing statement runs in a child process, whose error output is matched against a
 * pattern, so the half-built scene never reaches the test process itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/play/InGameMgr.h"

namespace {

// The run controller in a scene whose author forgot the interface parts: the
// plain objects are set, every component reference is not.
void LoadHalfWiredPlayScene() {
    engine::Engine::Reset();
    engine::SceneManager::RegisterScene("HalfWired", [](engine::Scene&) {
        auto* mgr = engine::GameObject::Create("InGameMgr")->AddComponent<InGameMgr>();
        mgr->m_goRoot = engine::GameObject::Create("Root");
        mgr->m_goUnitRoot = engine::GameObject::Create("UnitRoot");
        mgr->m_goBoxItemBase = engine::GameObject::Create("BoxItemBase");
        mgr->m_trnBoxItemRoot = engine::GameObject::Create("BoxItemRoot")->transform();
        mgr->m_trnBestScore_Move = engine::GameObject::Create("BestScore_Move")->transform();
        mgr->m_trnReward50_Move = engine::GameObject::Create("Reward50_Move")->transform();
    });
    engine::SceneManager::LoadScene("HalfWired");
    engine::Engine::Frame(1.0 / 60.0);
}

TEST(SceneWiringDeathTest, EveryMissingRequiredReferenceIsNamedAtWake) {
    // The child starts the test program afresh instead of continuing from a fork, which matters if
    // threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without fatal checks the scene would load and the death test would fail for a misleading
    // reason.
    ASSERT_TRUE(engine::Debug::ChecksAreFatal()) << "the tests are a checked build";
    // All six names must appear in one message, in this order.
    EXPECT_DEATH(
        LoadHalfWiredPlayScene(),
        "check failed: missing.empty\\(\\) at .*InGameMgr.cpp:[0-9]+: InGameMgr: the scene does not set "
        "m_scrSceneMoveEff, m_scrFrontCam, m_scrUI, m_scrBG, m_scrReward50, m_scrBestScore\n");
}

TEST(SceneWiringDeathTest, AFailedCheckNamesItsExpressionFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int wired = 2;
    // A check that holds yields true and lets the program go on.
    EXPECT_TRUE(ENGINE_CHECK(wired == 2));
    EXPECT_DEATH(static_cast<void>(ENGINE_CHECK(wired == 3)),
                 "check failed: wired == 3 at .*SceneWiringTest.cpp:[0-9]+\n");
}

}  // namespace
