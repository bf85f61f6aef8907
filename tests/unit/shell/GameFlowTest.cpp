#include <gtest/gtest.h>

#include "game/base/GameFlow.h"
#include "game/shell/MainMgr.h"
#include "tests/support/TestSupport.h"

namespace {

// The screens and the run ask for moves through GameFlow; the shell answers.
TEST(GameFlowTest, TheShellCarriesOutTheFlowFromTheStart) {
    GameFlow& flow = GameFlow::Get();
    EXPECT_FALSE(flow.HasMainScreen()) << "no main scene is loaded";
    EXPECT_EQ(flow.AdsGold(), MainMgr::AdsGoldFor(0))
        << "the first video's gold, as the main screen shows it";
}

// A process without the shell's managers logs every request instead of
// reaching for a manager that is not there.
TEST(GameFlowTest, WithoutAFlowEveryRequestIsAnErrorAndNothingMoves) {
    GameFlow* shell = &GameFlow::Get();
    GameFlow::Set(nullptr);
    {
        testsupport::LogCapture log;
        GameFlow& none = GameFlow::Get();
        EXPECT_NE(&none, shell);
        none.setFlow(ED::FlowState::Gallery, nullptr);
        none.setPlay_MoveFade(nullptr, ED::FlowState::Main);
        none.setPlay_InGame();
        none.setRefreshScreen();
        EXPECT_FALSE(none.HasMainScreen());
        EXPECT_EQ(none.AdsGold(), 0);
        EXPECT_EQ(log.Count("GameFlow: no scene flow is loaded"), 4);
        EXPECT_TRUE(log.Contains("Gallery"));
    }
    GameFlow::Set(shell);
    EXPECT_EQ(&GameFlow::Get(), shell);
}

}  // namespace
