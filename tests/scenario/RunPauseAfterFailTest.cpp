#include "engine/core/GameObject.h"
#include "game/play/ActorUnit.h"
#include "game/play/UI_InGame.h"
#include "scenario/RunFixture.h"

namespace {

bool IsResult() {
    return GLOBAL::eInGameState == ED::InGameState::Result;
}

// A pause taken while the character is knocked off the stack holds the fall
// where it is; released, the run ends and the next one starts unpaused, with
// the pause cover gone.
TEST_F(RunTest, APauseDuringTheFallEndsCleanlyWhenReleased) {
    StartPlay();
    ASSERT_TRUE(app->StepUntil(IsResult, 600)) << "the first box never reached the standing character";
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsPause);
    app->Step(120);
    EXPECT_EQ(GLOBAL::eInGameState, ED::InGameState::Result) << "the run must not end while paused";

    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(GLOBAL::bIsPause);
    ASSERT_TRUE(app->StepUntil(IsReady, 600)) << "the run never ended";
    EXPECT_FALSE(GLOBAL::bIsPause);
    ASSERT_TRUE(mgr->m_scrUI->m_goBtnPauseRelease);
    EXPECT_FALSE(mgr->m_scrUI->m_goBtnPauseRelease->activeSelf());
}

}  // namespace

namespace {

bool IsFalling() {
    return InGameMgr::Instance()->m_scrUnit && InGameMgr::Instance()->m_scrUnit->IsFalling();
}

// The last second of a run (the character sinking) does not wait for a
// pause; the run that starts in place afterwards must not look paused.
TEST_F(RunTest, ARunEndingWhilePausedStartsTheNextOneUnpaused) {
    StartPlay();
    ASSERT_TRUE(app->StepUntil(IsFalling, 1200)) << "the run never reached its final fall";
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsPause);
    ASSERT_TRUE(app->StepUntil(IsReady, 600)) << "the run never ended";
    EXPECT_FALSE(GLOBAL::bIsPause);
    ASSERT_TRUE(mgr->m_scrUI->m_goBtnPauseRelease);
    EXPECT_FALSE(mgr->m_scrUI->m_goBtnPauseRelease->activeSelf())
        << "the pause cover is left over the next run";
    app->PressBack();
    app->Step(2);
    EXPECT_TRUE(GLOBAL::bIsPause) << "one press of the back key pauses the new run";
}

}  // namespace
