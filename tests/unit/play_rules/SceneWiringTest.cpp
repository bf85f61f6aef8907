/*
 * Checks what happens at wake when a component's required references are unset, in both modes of
 * the engine's checks. A shared loader builds a scene whose controller lacks six references and
 * runs a frame. With fatal checks the loader runs inside a death test, which matches the output of
 * the dying process. With fatal checks off, a log listener gathers the lines and the test then
 * looks at the controller that is left. The last test pins the text of a failed check itself.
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
    // The threadsafe style starts the test binary afresh for the child instead of carrying on from
    // a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(engine::Debug::ChecksAreFatal()) << "the tests are a checked build";
    // The loader runs in the child process, so the parent keeps no half-built scene and needs no
    // reset afterwards. The pattern fixes the order of the six names and leaves room for other
    // output between them.
    EXPECT_DEATH(LoadHalfWiredPlayScene(),
                 "InGameMgr on \"InGameMgr\": the required reference m_scrSceneMoveEff is not set\n"
                 "(.*\n)?.*InGameMgr on \"InGameMgr\": the required reference m_scrFrontCam is not set\n"
                 "(.*\n)?.*m_scrUI is not set\n(.*\n)?.*m_scrBG is not set\n"
                 "(.*\n)?.*m_scrReward50 is not set\n(.*\n)?.*m_scrBestScore is not set\n");
}

// A release build names each missing reference once, at wake, and the
// controller stays switched off: it never becomes the scene's controller.
TEST(SceneWiringTest, AReleaseBuildNamesEachMissingReferenceAndDisablesTheController) {
    // This switch outlives the test, so it is turned back on below for the tests that expect a
    // failed check to end the process.
    engine::Debug::SetChecksFatal(false);
    std::vector<std::string> lines;
    const int listener = engine::Debug::AddListener(
        [&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    LoadHalfWiredPlayScene();
    // The loader has already run one frame; a second one would add repeated lines to the list if
    // the report came back per frame.
    engine::Engine::Frame(1.0 / 60.0);
    engine::Debug::RemoveListener(listener);
    engine::Debug::SetChecksFatal(true);

    // Keeps what follows "reference " (10 characters), so a full log line shrinks to "m_scrUI is
    // not set". Comparing whole vectors checks order and repeats as well as presence.
    std::vector<std::string> named;
    for (const std::string& line : lines)
        if (line.find("InGameMgr on \"InGameMgr\": the required reference ") != std::string::npos)
            named.push_back(line.substr(line.find("reference ") + 10));
    EXPECT_EQ(named, (std::vector<std::string>{"m_scrSceneMoveEff is not set", "m_scrFrontCam is not set",
                                               "m_scrUI is not set", "m_scrBG is not set",
                                               "m_scrReward50 is not set", "m_scrBestScore is not set"}));
    auto* go = engine::GameObject::Find("InGameMgr");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->GetComponent<InGameMgr>()->enabled());
    EXPECT_FALSE(InGameMgr::HasInstance());
    engine::Engine::Reset();
}

TEST(SceneWiringDeathTest, AFailedCheckNamesItsExpressionFileAndLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int wired = 2;
    // The check yields its condition as a value, so it can stand inside an expression; the cast
    // below discards that value.
    EXPECT_TRUE(ENGINE_CHECK(wired == 2));
    EXPECT_DEATH(static_cast<void>(ENGINE_CHECK(wired == 3)),
                 "check failed: wired == 3 at .*SceneWiringTest.cpp:[0-9]+\n");
}

}  // namespace
