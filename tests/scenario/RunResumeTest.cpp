// Coming back from a pause gives the player a moment: a count of 3-2-1 in
// real time before the run moves again; the back key during it pauses again,
// and the game going to the background pauses a run with its cover.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "game/play/UI_InGame.h"
#include "game/screens/UiText.h"
#include "scenario/RunFixture.h"

namespace {

bool CoverShown() {
    const UI_InGame* ui = InGameMgr::Instance()->m_scrUI.get();
    return ui && ui->m_goBtnPauseRelease && ui->m_goBtnPauseRelease->activeSelf();
}
bool CountShown() {
    const UI_InGame* ui = InGameMgr::Instance()->m_scrUI.get();
    return ui && ui->m_aniResumeCount && ui->m_aniResumeCount->gameObject()->activeInHierarchy();
}

}  // namespace

TEST_F(RunTest, ResumingCountsThreeTwoOneBeforeTheBoxesMoveAgain) {
    StartQuietPlay();
    BoxItem* box = Spawn();
    ASSERT_NE(box, nullptr);
    app->Step(10);
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsPause);
    ASSERT_TRUE(CoverShown());
    const float x = WorldX(box);

    app->PressBack();  // play on
    app->Step(2);
    EXPECT_FALSE(CoverShown());
    EXPECT_TRUE(mgr->IsResumeCounting());
    // The count shows 3, 2 and 1, half a second each, and the box stays put.
    std::string seen;
    for (int frame = 0; frame < 84; ++frame) {
        ASSERT_EQ(WorldX(box), x) << "the box moved during the count, frame " << frame;
        ASSERT_TRUE(CountShown()) << "frame " << frame;
        const std::string shown = std::to_string(mgr->m_scrUI->m_scrTxt_ResumeCount->getTxtInt());
        if (seen.empty() || seen.back() != shown.back())
            seen += shown;
        mgr->OnPressed();  // taps are not jumps yet
        ASSERT_FALSE(mgr->m_bIsJumpPlay);
        app->Step(1);
    }
    EXPECT_EQ(seen, "321");
    app->Step(8);  // 1.5 s in all
    EXPECT_FALSE(mgr->IsResumeCounting());
    EXPECT_FALSE(CountShown());
    app->Step(2);
    EXPECT_NE(WorldX(box), x) << "play went on after the count";
}

TEST_F(RunTest, TheBackKeyDuringTheCountPausesAgain) {
    StartQuietPlay();
    BoxItem* box = Spawn();
    app->PressBack();
    app->Step(2);
    app->PressBack();
    app->Step(30);
    ASSERT_TRUE(mgr->IsResumeCounting());
    app->PressBack();
    app->Step(2);
    EXPECT_TRUE(GLOBAL::bIsPause);
    EXPECT_TRUE(CoverShown());
    EXPECT_FALSE(mgr->IsResumeCounting());
    EXPECT_FALSE(CountShown());
    const float x = WorldX(box);
    app->Step(150);
    EXPECT_EQ(WorldX(box), x) << "paused again, for good";
}

TEST_F(RunTest, GoingToTheBackgroundPausesTheRunWithItsCover) {
    StartQuietPlay();
    BoxItem* box = Spawn();
    app->SetInBackground(true);
    app->Step(2);
    EXPECT_TRUE(GLOBAL::bIsPause);
    EXPECT_TRUE(CoverShown()) << "a frozen screen instead of the pause cover";
    app->SetInBackground(false);
    app->Step(60);
    const float x = WorldX(box);
    app->Step(60);
    EXPECT_TRUE(GLOBAL::bIsPause) << "coming back waits for the player";
    EXPECT_EQ(WorldX(box), x);
}
