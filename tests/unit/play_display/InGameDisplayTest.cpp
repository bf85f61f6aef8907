/*
 * Drives the run's display through its setters and buttons, and checks the label texts, active
 * flags and clip states that result. The fixture builds the display and steps one frame before
 * each test, and most tests then call setUp, which clears what an earlier run left. The display
 * reaches the run only through callbacks, so lambdas bound here stand in for the run: they answer
 * whether a start worked and keep the finish function they are handed, for the test to call later.
 * Clips move on only with Frames, at 1/8 s a frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/play/UI_InGame.h"
#include "game/screens/UiText.h"

namespace {

// The two fallback strings differ, so a failed comparison tells a missing label from a label that
// holds no text.
std::string Shown(const engine::Ref<UiText>& txt) {
    return txt ? txt->getTxtStr().value_or("<no text>") : "<no label>";
}

// A missing object counts as inactive, so EXPECT_FALSE on this passes for a hidden object and for
// one that is not there. Only the object's own flag is read, not its parents'.
bool Active(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

// Gives -1 when the default clip has no state, which cannot be mistaken for a clip standing at
// time 0. The reference itself must be set.
float ClipTime(const engine::Ref<engine::Animation>& anim) {
    const engine::AnimationState* state = anim->FindState(anim->defaultClip());
    return state ? state->time() : -1.f;
}

}  // namespace

TEST_F(DisplayTest, EveryPartOfTheLayoutIsWiredToTheDisplay) {
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_goRoot && ui->m_goGetPiece && ui->m_goPause && ui->m_goBtnPauseRelease);
    EXPECT_TRUE(ui->m_scrTxt_Score && ui->m_scrTxt_Gold && ui->m_scrTxt_AddScore && ui->m_scrTxt_50Reward);
    EXPECT_TRUE(ui->m_aniAddScore && ui->m_aniCoinIcon && ui->m_ani50Reward);
    EXPECT_TRUE(ui->m_goInGameStartBtn && ui->m_gotestAuto && ui->m_goTestBtnPerfectAuto &&
                ui->m_txtTestAuto);
    EXPECT_TRUE(ui->IsEnable());
    // Switching off the root object alone is enough for IsEnable to turn false.
    ui->m_goRoot->SetActive(false);
    EXPECT_FALSE(ui->IsEnable());
}

TEST_F(DisplayTest, SetUpStartsARunFromNothing) {
    for (bool bIsTesting : {false, true}) {
        SCOPED_TRACE(bIsTesting ? "started on its own" : "from the main screen");
        // Set before setUp, because setUp copies the account's gold into the counter.
        Account::Instance()->m_nGold = 12345;
        // Leftovers of a run before.
        ui->setScore(88);
        ui->setAddScore(3);
        ui->set50Reward(10);
        ui->setEnable_GetPiece(true);
        ui->setEnable_Pause(false);
        ui->setEnable_PauseRelease(true);
        ui->m_goTestBtnPerfectAuto->SetActive(true);

        ui->setUp(bIsTesting);
        EXPECT_EQ(Shown(ui->m_scrTxt_Score), "0");
        EXPECT_EQ(Shown(ui->m_scrTxt_Gold), "12,345");
        EXPECT_EQ(ui->getTextGold(), 12345);
        EXPECT_EQ(Shown(ui->m_scrTxt_AddScore), "");
        EXPECT_FALSE(ui->m_ani50Reward->isPlaying());
        EXPECT_FALSE(Active(ui->m_goGetPiece));
        EXPECT_TRUE(Active(ui->m_goPause));
        EXPECT_FALSE(Active(ui->m_goBtnPauseRelease));
        // The start and auto buttons follow the testing flag, while the perfect-auto button stays
        // hidden in both modes until the automatic player runs.
        EXPECT_EQ(Active(ui->m_goInGameStartBtn), bIsTesting);
        EXPECT_EQ(Active(ui->m_gotestAuto), bIsTesting);
        EXPECT_FALSE(Active(ui->m_goTestBtnPerfectAuto));
    }
}

TEST_F(DisplayTest, SetUpLeavesOutTestingButtonsTheSceneDoesNotHave) {
    engine::Object::Destroy(ui->m_goInGameStartBtn.get());
    engine::Object::Destroy(ui->m_goTestBtnPerfectAuto.get());
    // The destroyed objects are gone after a frame, and the references to them then read as empty.
    Frames(1);
    ASSERT_FALSE(ui->m_goInGameStartBtn);
    ui->setUp(true);
    EXPECT_TRUE(Active(ui->m_gotestAuto));
    // The end of a run touches the same buttons as setUp, so it has to cope with the missing ones
    // too.
    ui->cbTestInGameFinish();
    EXPECT_TRUE(Active(ui->m_gotestAuto));
}

TEST_F(DisplayTest, ScoreAndGoldGroupTheirDigitsByThree) {
    struct Case {
        int value;
        const char* text;
    };
    // 999 and 1000 lie on either side of the first comma, and 1234567 needs two of them.
    const std::vector<Case> cases = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    ui->setUp(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ui->setScore(c.value);
        ui->setGold(c.value);
        EXPECT_EQ(Shown(ui->m_scrTxt_Score), c.text);
        EXPECT_EQ(Shown(ui->m_scrTxt_Gold), c.text);
        // The counter reads back as a plain number, whatever commas its label shows.
        EXPECT_EQ(ui->getTextGold(), c.value);
    }
}

TEST_F(DisplayTest, TheGoldCounterTrailsTheAccountUntilEachCoinArrives) {
    Account::Instance()->m_nGold = 100;
    ui->setUp(false);
    // A landing pays three coins at once into the account...
    Account::Instance()->m_nGold += 3;
    // The counter keeps a value of its own: the account is at 103 here and the counter still at
    // 100.
    EXPECT_EQ(ui->getTextGold(), 100);
    // ...and the counter takes them one at a time as they fly in, the coin bumping each time.
    for (int coin = 1; coin <= 3; ++coin) {
        ui->setGold(ui->getTextGold() + 1);
        ui->setAniPlay_CoinIcon();
        EXPECT_TRUE(ui->m_aniCoinIcon->isPlaying());
        EXPECT_EQ(ui->getTextGold(), 100 + coin);
    }
    EXPECT_EQ(Shown(ui->m_scrTxt_Gold), "103");
    // Four frames are 0.5 s, counted from the last coin's bump.
    Frames(4);
    EXPECT_FALSE(ui->m_aniCoinIcon->isPlaying()) << "the bump is a short one";
}

TEST_F(DisplayTest, ABonusPopsUpAndStartsOverEvenWhileStillShowing) {
    ui->setUp(false);
    // Zero means no bonus: the label is emptied and no clip plays.
    ui->setAddScore(0);
    EXPECT_EQ(Shown(ui->m_scrTxt_AddScore), "");
    EXPECT_FALSE(ui->m_aniAddScore->isPlaying());

    ui->setAddScore(4);
    EXPECT_EQ(Shown(ui->m_scrTxt_AddScore), "+4");
    EXPECT_TRUE(ui->m_aniAddScore->isPlaying());
    // Three frames put the clip at 0.375 s, far enough in to tell a restart from a clip that just
    // runs on.
    Frames(3);
    ASSERT_TRUE(ui->m_aniAddScore->isPlaying());
    EXPECT_GT(ClipTime(ui->m_aniAddScore), 0.3f);

    ui->setAddScore(12);
    EXPECT_EQ(Shown(ui->m_scrTxt_AddScore), "+12");
    EXPECT_TRUE(ui->m_aniAddScore->isPlaying());
    // An exact comparison works because no frame has passed since the restart.
    EXPECT_EQ(ClipTime(ui->m_aniAddScore), 0.f) << "a new bonus starts from the beginning";

    ui->setAddScore(0);
    EXPECT_EQ(Shown(ui->m_scrTxt_AddScore), "");
    EXPECT_FALSE(ui->m_aniAddScore->isPlaying());
    // Stopped half-way, the bubble behind the text must not stay up empty.
    Frames(1);
    auto* bubble =
        ui->m_aniAddScore->transform()->Find("Bubble")->gameObject()->GetComponent<engine::Image>();
    EXPECT_FALSE(bubble->enabled());
    ui->setAddScore(2);
    Frames(1);
    EXPECT_TRUE(bubble->enabled());
}

TEST_F(DisplayTest, ThePayoutShowsItsAmountWhileItsBubblePlays) {
    ui->setUp(false);
    ui->set50Reward(5);
    EXPECT_EQ(Shown(ui->m_scrTxt_50Reward), "5");
    EXPECT_TRUE(ui->m_ani50Reward->isPlaying());
    // Thirty frames are 3.75 s, longer than the bubble's clip.
    Frames(30);
    EXPECT_FALSE(ui->m_ani50Reward->isPlaying()) << "the bubble goes again by itself";
    ui->set50Reward(1000);
    EXPECT_EQ(Shown(ui->m_scrTxt_50Reward), "1,000");
    EXPECT_TRUE(ui->m_ani50Reward->isPlaying());
}

TEST_F(DisplayTest, ThePieceMarkAndThePauseButtonsShowWhenAsked) {
    ui->setUp(false);
    ui->setEnable_GetPiece(true);
    EXPECT_TRUE(Active(ui->m_goGetPiece));
    ui->setEnable_GetPiece(false);
    EXPECT_FALSE(Active(ui->m_goGetPiece));
    ui->setEnable_Pause(false);
    EXPECT_FALSE(Active(ui->m_goPause));
    ui->setEnable_PauseRelease(true);
    EXPECT_TRUE(Active(ui->m_goBtnPauseRelease));
}

TEST_F(DisplayTest, ThePauseAndReleaseButtonsAskTheRunToPauseAndGoOn) {
    ui->setUp(false);
    std::vector<bool> asked;
    // Without a run bound the buttons only click.
    Click(ui->m_goPause.get());
    // Bound only after the first click, so that click leaves no entry and the list ends as exactly
    // true, false.
    ui->m_cbSetPause = [&](bool bIsPause) {
        asked.push_back(bIsPause);
        // As the run does: the cover shows while paused.
        ui->setEnable_PauseRelease(bIsPause);
    };
    Click(ui->m_goPause.get());
    EXPECT_TRUE(Active(ui->m_goBtnPauseRelease));
    Click(ui->m_goBtnPauseRelease.get());
    EXPECT_FALSE(Active(ui->m_goBtnPauseRelease));
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST_F(DisplayTest, TheStartButtonGoesOnlyWhenTheRunStarted) {
    ui->setUp(true);
    std::function<void()> finish;
    bool bIsReady = false;
    // The return value tells the display whether the run started, and the start button is hidden
    // only on true. The finish function is kept only in that case.
    ui->m_cbSetPlay = [&](std::function<void()> cbFinish) {
        if (!bIsReady)
            return false;
        finish = std::move(cbFinish);
        return true;
    };
    Click(ui->m_goInGameStartBtn.get());
    EXPECT_TRUE(Active(ui->m_goInGameStartBtn)) << "a run that is not ready does not start";
    bIsReady = true;
    Click(ui->m_goInGameStartBtn.get());
    EXPECT_FALSE(Active(ui->m_goInGameStartBtn));
    ASSERT_TRUE(finish);

    // The run's end brings the testing buttons back.
    ui->m_goTestBtnPerfectAuto->SetActive(true);
    finish();
    EXPECT_TRUE(Active(ui->m_goInGameStartBtn));
    EXPECT_TRUE(Active(ui->m_gotestAuto));
    EXPECT_FALSE(Active(ui->m_goTestBtnPerfectAuto));
}

TEST_F(DisplayTest, TheAutoButtonSwitchesTheAutomaticPlayerAndItsLabel) {
    ui->setUp(true);
    bool bIsAuto = false;
    std::function<void()> finish;
    // Each click flips the automatic player: true means it now runs, false that it was switched
    // off. The label follows this answer.
    ui->m_cbSetPlayAuto = [&](std::function<void()> cbFinish) {
        bIsAuto = !bIsAuto;
        if (!bIsAuto)
            return false;
        finish = std::move(cbFinish);
        return true;
    };
    int flips = 0;
    ui->m_cbFlipForcePerfectAuto = [&] { ++flips; };

    Click(ui->m_gotestAuto.get());
    EXPECT_EQ(ui->m_txtTestAuto->text(), "Stop Auto");
    EXPECT_FALSE(Active(ui->m_goInGameStartBtn));
    EXPECT_TRUE(Active(ui->m_goTestBtnPerfectAuto));
    Click(ui->m_goTestBtnPerfectAuto.get());
    Click(ui->m_goTestBtnPerfectAuto.get());
    EXPECT_EQ(flips, 2);

    Click(ui->m_gotestAuto.get());
    EXPECT_EQ(ui->m_txtTestAuto->text(), "Play Auto");

    // The finish function came with the first click; the second returned before taking a new one.
    ASSERT_TRUE(finish);
    finish();
    EXPECT_TRUE(Active(ui->m_goInGameStartBtn));
    EXPECT_FALSE(Active(ui->m_goTestBtnPerfectAuto));
}

TEST_F(DisplayTest, TheAutoButtonWithoutARunLeavesItsLabelAtPlay) {
    ui->setUp(true);
    // With no callback bound, the click ends like a refused start: nothing on the display changes.
    Click(ui->m_gotestAuto.get());
    EXPECT_EQ(ui->m_txtTestAuto->text(), "Play Auto");
    EXPECT_TRUE(Active(ui->m_goInGameStartBtn));
    EXPECT_FALSE(Active(ui->m_goTestBtnPerfectAuto));
}

TEST_F(DisplayTest, ARunEndingAfterItsDisplayWentCallsNothing) {
    ui->setUp(true);
    std::function<void()> finish;
    ui->m_cbSetPlay = [&](std::function<void()> cbFinish) {
        finish = std::move(cbFinish);
        return true;
    };
    ui->Event_Test_InGame_Start();
    ASSERT_TRUE(finish);
    // The reference turns empty once the object is destroyed, whereas the raw pointer ui would
    // dangle, so ui is not used after the frame below.
    const engine::Ref<UI_InGame> display = ui;
    engine::Object::Destroy(ui->gameObject());
    Frames(1);
    ASSERT_FALSE(display);
    // Must not reach the destroyed display (the sanitiser build catches it if it does).
    finish();
    EXPECT_FALSE(display);
}
