// The run as a player meets it: the countdown, taps, the pause, the boxes'
// arrival, the continue offer and the picture-piece box.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/BackgroundController.h"
#include "game/play/Popup_Continue.h"
#include "game/play/UI_InGame.h"
#include "game/toolkit/InputMgr.h"
#include "scenario/RunFixture.h"
#include "support/UiTouch.h"

namespace {

// A spot in the middle of the screen that no element of the display covers.
constexpr engine::Vector2 kOpenScreen{540.f, 960.f};

using testsupport::ScreenCentre;

// What the run looked like after each fixed step.
struct StepRecord {
    ED::InGameState state;
    size_t boxes;
    float boxCountdown;
};

}  // namespace

class RunFlowTest : public RunTest {
protected:
    bool finished = false;
    void StartPlayToTheEnd() {
        finished = false;
        ASSERT_TRUE(mgr->setPlay([this] { finished = true; }));
        ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 120));
        HoldSpawning();
    }
    // The run fails on a new box; then steps until the offer shows or the run is over.
    bool FailAndWaitForOffer(int maxFrames = 600) {
        BoxItem* box = Spawn();
        mgr->setLandingFail(box, 0);
        return app->StepUntil([this] { return ContinueOffered() || finished; }, maxFrames) &&
               ContinueOffered();
    }
    static bool ContinueOffered() { return UIPopupMgr::Instance()->IsEnable(PopupType::Continue); }
    void TakeTheContinue() {
        auto* popup = dynamic_cast<Popup_Continue*>(UIPopupMgr::Instance()->getPopup(PopupType::Continue));
        ASSERT_NE(popup, nullptr);
        app->device().SetInternetReachable(true);
        popup->Event_PlayAds();
        ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 600));
        HoldSpawning();
    }
};

TEST_F(RunFlowTest, ATapDuringTheCountdownDoesNothingAndOneInPlayJumps) {
    const float y = mgr->m_scrUnit->transform()->localPosition().y;
    ASSERT_TRUE(mgr->setPlay(nullptr));
    app->Step(10);
    app->Tap(kOpenScreen);
    app->Step(4);
    ASSERT_TRUE(InState(ED::InGameState::Ready));
    EXPECT_FALSE(mgr->m_bIsJumpPlay);
    EXPECT_FLOAT_EQ(mgr->m_scrUnit->transform()->localPosition().y, y);

    ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 120));
    app->Tap(kOpenScreen);
    app->Step(4);
    EXPECT_TRUE(mgr->m_bIsJumpPlay);
    EXPECT_GT(mgr->m_scrUnit->transform()->localPosition().y, y);
}

TEST_F(RunFlowTest, TheCountdownLastsOneSecondAndCannotBeStartedAgain) {
    int told = 0;
    ASSERT_TRUE(mgr->setPlay([&told] { told = 1; }));
    app->Step(57);  // 0.95 s
    EXPECT_TRUE(InState(ED::InGameState::Ready));
    app->Step(5);
    EXPECT_TRUE(InState(ED::InGameState::Play));
    // Refused in play, and the run keeps the callback it was started with.
    EXPECT_FALSE(mgr->setPlay([&told] { told = 2; }));
    HoldSpawning();
    mgr->setLandingFail(Spawn(), 0);
    ASSERT_TRUE(app->StepUntil([&told] { return told != 0; }, 600));
    EXPECT_EQ(told, 1);
}

TEST_F(RunFlowTest, TappingThePauseButtonPausesAndNeverJumps) {
    StartQuietPlay();
    ASSERT_TRUE(mgr->m_scrUI && mgr->m_scrUI->m_goPause);
    app->Tap(ScreenCentre(mgr->m_scrUI->m_goPause.get()));
    app->Step(4);
    EXPECT_TRUE(GLOBAL::bIsPause);
    EXPECT_FALSE(mgr->m_bIsJumpPlay);
    // While paused the whole screen releases the pause; that tap does not jump either.
    app->Tap(kOpenScreen);
    app->Step(4);
    EXPECT_FALSE(GLOBAL::bIsPause);
    EXPECT_FALSE(mgr->m_bIsJumpPlay);
}

TEST_F(RunFlowTest, TheBackKeyPauseFreezesBoxesCharacterAndSpawning) {
    StartPlay();
    ASSERT_TRUE(app->StepUntil([this] { return !mgr->m_listBoxItem.empty(); }, 10));
    app->Tap(kOpenScreen);
    app->Step(6);
    ASSERT_TRUE(mgr->m_bIsJumpPlay);
    BoxItem* box = mgr->getBoxItem(1);
    ASSERT_TRUE(box->IsMove());

    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(GLOBAL::bIsPause);
    const float boxX = box->transform()->position().x;
    const float unitY = mgr->m_scrUnit->transform()->localPosition().y;
    const float countdown = mgr->m_fBoxCreateCurTime;
    app->Step(180);  // three seconds: long past the next box's time
    EXPECT_FLOAT_EQ(box->transform()->position().x, boxX);
    EXPECT_FLOAT_EQ(mgr->m_scrUnit->transform()->localPosition().y, unitY);
    EXPECT_FLOAT_EQ(mgr->m_fBoxCreateCurTime, countdown);
    EXPECT_EQ(mgr->m_listBoxItem.size(), 1u);
    EXPECT_TRUE(InState(ED::InGameState::Play));

    // Released, the count back into play runs first; then play goes on.
    app->PressBack();
    app->Step(3);
    EXPECT_FALSE(GLOBAL::bIsPause);
    EXPECT_TRUE(mgr->IsResumeCounting());
    EXPECT_FLOAT_EQ(box->transform()->position().x, boxX);
    ASSERT_TRUE(app->StepUntil([this] { return !mgr->IsResumeCounting(); }, 120));
    app->Step(3);
    EXPECT_NE(box->transform()->position().x, boxX);
    EXPECT_NE(mgr->m_scrUnit->transform()->localPosition().y, unitY);
    EXPECT_TRUE(mgr->m_bIsJumpPlay) << "play went on from where it stopped";
}

TEST_F(RunFlowTest, ACountdownPausedPastItsSecondEndsAtTheFirstStepAfterTheRelease) {
    ASSERT_TRUE(mgr->setPlay(nullptr));
    app->Step(10);
    mgr->setPause(true);
    app->Step(120);
    EXPECT_TRUE(InState(ED::InGameState::Ready));
    mgr->setPause(false);
    app->Step(2);  // at least one fixed step
    EXPECT_TRUE(InState(ED::InGameState::Play));
}

TEST_F(RunFlowTest, BoxesComeAtTheSecondStepOfPlayAndThenAfterTheWholeStepsOfTheirPause) {
    std::vector<StepRecord> log;
    // After every fixed step, record the run and hold every box where it is,
    // so that none reaches the character and the run goes on spawning.
    const int probe = engine::Engine::AddFixedSystem([this, &log](float) {
        log.push_back({GLOBAL::eInGameState, mgr->m_listBoxItem.size(), mgr->m_fBoxCreateCurTime});
        for (auto& b : mgr->m_listBoxItem)
            if (b && b->IsMove())
                b->setStopMove();
    });
    ASSERT_TRUE(mgr->setPlay(nullptr));
    app->Step(60 * 8);
    engine::Engine::RemoveSystem(probe);

    const auto first = std::find_if(log.begin(), log.end(),
                                    [](const StepRecord& r) { return r.state == ED::InGameState::Play; });
    ASSERT_NE(first, log.end());
    ASSERT_GE(log.end() - first, 2);
    EXPECT_EQ(first->boxes, 0u) << "a box in the step that started play";
    EXPECT_EQ((first + 1)->boxes, 1u) << "no box in the second step of play";

    const float dt = engine::Time::fixedDeltaTime();
    int checked = 0;
    for (auto it = first + 1; it != log.end(); ++it) {
        if (it->boxes == (it - 1)->boxes)
            continue;
        ASSERT_EQ(it->boxes, (it - 1)->boxes + 1) << "two boxes in one step";
        // The pause drawn at this box, from what was left of it after its step.
        const float pause = it->boxCountdown + dt;
        const auto next =
            std::find_if(it + 1, log.end(), [&](const StepRecord& r) { return r.boxes > it->boxes; });
        if (next == log.end())
            break;
        const float whole = pause / dt;
        if (std::fabs(whole - std::round(whole)) < 1e-3f)
            continue;  // on a step boundary: float rounding decides
        const long gap = next - it;
        EXPECT_EQ(gap, static_cast<long>(std::floor(whole)) + 1) << "pause " << pause;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST_F(RunFlowTest, NoContinueAtFloorTenOrBelow) {
    StartPlayToTheEnd();
    BuildStack(10);
    EXPECT_FALSE(FailAndWaitForOffer());
    EXPECT_TRUE(finished);
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 1);
}

TEST_F(RunFlowTest, ExactlyOneContinueAboveFloorTenAndItClearsTheBoxesAbove) {
    StartPlayToTheEnd();
    BuildStack(11);
    const int score = mgr->m_nCurScore;
    Spawn();  // two boxes above the floor landed on, still on their way
    Spawn();
    ASSERT_TRUE(FailAndWaitForOffer());
    ASSERT_FALSE(finished);
    TakeTheContinue();
    EXPECT_TRUE(mgr->IsContinued());
    EXPECT_EQ(mgr->m_nCurScore, score);
    EXPECT_EQ(mgr->m_nCurLandingBoxIndex, 11);
    ASSERT_EQ(mgr->m_listBoxItem.size(), 11u);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(mgr->getBoxItem(i)->m_nIndex, i);
    EXPECT_FLOAT_EQ(mgr->m_scrUnit->transform()->localPosition().y, 11 * mgr->m_v3BoxItemCreatePoint.y);
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 0) << "a continued run was counted as over";
    EXPECT_EQ(InputMgr::Instance()->OnPressed.Count(), 1u) << "a tap of the continued run is heard twice";

    LandAt(0.5f);
    EXPECT_FALSE(FailAndWaitForOffer()) << "a second offer in one run";
    EXPECT_TRUE(finished);
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 1);
    EXPECT_EQ(Account::Instance()->ACCU_SCORE(), score + 1);
}

TEST_F(RunFlowTest, AContinueAfterAFailInFeverResumesWithoutFever) {
    StartPlayToTheEnd();
    LandAll(std::vector<float>(13, 0.f));
    ASSERT_TRUE(mgr->IsFever());
    ASSERT_TRUE(FailAndWaitForOffer());
    TakeTheContinue();
    EXPECT_FALSE(mgr->IsFever());
    EXPECT_EQ(mgr->m_nFeverGage, 0);
    EXPECT_EQ(mgr->m_nPerfectCount, 0);
    EXPECT_EQ(mgr->m_nFeverCount, 0);
    // New boxes stop on the far side again, not at the old fever x.
    BoxItem* box = Spawn();
    EXPECT_FLOAT_EQ(box->m_fLastPosX, -box->transform()->localPosition().x);
}

TEST_F(RunFlowTest, ADeclinedContinueEndsTheRun) {
    StartPlayToTheEnd();
    BuildStack(12);
    ASSERT_TRUE(FailAndWaitForOffer());
    auto* popup = dynamic_cast<Popup_Continue*>(UIPopupMgr::Instance()->getPopup(PopupType::Continue));
    ASSERT_NE(popup, nullptr);
    popup->Event_Close();
    EXPECT_TRUE(app->StepUntil([this] { return finished; }, 600));
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 1);
    EXPECT_EQ(Account::Instance()->BEST_SCORE(), 12);
}

namespace {
struct PieceCase {
    const char* what;
    int runs;       // runs finished
    int pieceRun;   // the run count when a piece was last found; 0: never
    int addRatio;   // the chance added to the base 10 %
    int expectLow;  // every piece index drawn lies in [low, high]
    int expectHigh;
};
}  // namespace

TEST_F(RunFlowTest, ThePieceBoxOfARun) {
    const PieceCase cases[] = {
        {"the very first run", 0, 0, 90, 0, 0},        {"never found one", 1, 0, 0, 10, 10},
        {"found one three runs ago", 5, 2, 90, 0, 0},  {"four runs ago, a sure chance", 6, 2, 90, 10, 29},
        {"four runs ago, no chance", 6, 2, -10, 0, 0},
    };
    Account* account = Account::Instance();
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.what);
        account->m_nInGameCount = c.runs;
        account->m_nPieceInGameCount = c.pieceRun;
        account->m_nPCoin_AddRatio = c.addRatio;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            mgr->setReady();
            seen.insert(mgr->m_nPieceIndex);
        }
        EXPECT_EQ(*seen.begin(), c.expectLow);
        EXPECT_EQ(*seen.rbegin(), c.expectHigh);
    }
}

TEST_F(RunFlowTest, OnlyThePieceBoxCarriesThePieceAndLandingOnItCollectsIt) {
    Account* account = Account::Instance();
    account->m_nInGameCount = 3;
    account->m_nPCoin_AddRatio = 4;
    mgr->setReady();
    ASSERT_EQ(mgr->m_nPieceIndex, 10);
    StartPlayToTheEnd();
    const int coins = account->P_COIN();
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        BoxItem* box = SpawnAt(i % 2 ? 0.f : 0.5f);
        EXPECT_EQ(box->IsPiece(), i == 10);
        EXPECT_EQ(BoxItem::IsPuzzleSkin(box->SKIN_TYPE()), i == 10);
        Land(box);
        EXPECT_EQ(account->P_COIN() - coins, i >= 10 ? 1 : 0);
    }
    EXPECT_TRUE(mgr->m_bIsGetPiece);
    EXPECT_EQ(account->PIECE_INGAME_COUNT(), 3);
    EXPECT_EQ(account->P_COIN_ADD_RATIO(), 0);
}

TEST_F(RunFlowTest, APieceBoxNeverReachedRaisesTheChanceForLater) {
    Account* account = Account::Instance();
    account->m_nInGameCount = 1;
    mgr->setReady();
    ASSERT_EQ(mgr->m_nPieceIndex, 10);
    StartPlayToTheEnd();
    BuildStack(4);
    EXPECT_FALSE(FailAndWaitForOffer());
    ASSERT_TRUE(finished);
    EXPECT_EQ(account->P_COIN_ADD_RATIO(), 1);
}

TEST_F(RunFlowTest, ARunStartedAgainInPlaceClimbsFromTheBeachAgain) {
    BackgroundController* bg = mgr->m_scrBG.get();
    ASSERT_NE(bg, nullptr);
    StartQuietPlay();
    // The last run climbed into the sky: each call passes at most one zone.
    for (int i = 0; i < 3; ++i)
        bg->SetBackgroundLenght(0.6f);
    ASSERT_EQ(bg->bgIndex(), BackgroundController::BG::Sky);

    mgr->setReady();
    app->Step(12);
    EXPECT_EQ(bg->bgIndex(), BackgroundController::BG::Beach);
    EXPECT_FLOAT_EQ(bg->lenghtPersent, 0.f);

    // And the new climb moves at the beach's pace, not the sky's.
    StartQuietPlay();
    LandAt(0.f);
    app->Step(15);
    EXPECT_NEAR(bg->lenghtPersent, 0.005f, 1e-5f);
}

TEST_F(RunFlowTest, AContinueTakenStaysTakenThroughALongFrame) {
    StartPlayToTheEnd();
    BuildStack(11);
    ASSERT_TRUE(FailAndWaitForOffer());
    auto* popup = dynamic_cast<Popup_Continue*>(UIPopupMgr::Instance()->getPopup(PopupType::Continue));
    ASSERT_NE(popup, nullptr);
    app->device().SetInternetReachable(true);
    popup->Event_PlayAds();
    ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Ready); }, 60));
    // The game hitches for longer than the countdown: it is over in that frame.
    app->SetFrameSeconds(1.1);
    app->Step(1);
    app->SetFrameSeconds(1.0 / 60.0);
    HoldSpawning();
    app->Step(120);
    EXPECT_EQ(GLOBAL::eInGameState, ED::InGameState::Play);
    EXPECT_FALSE(finished) << "the continued run was ended";
    EXPECT_EQ(Account::Instance()->INGAME_COUNT(), 0) << "the continued run was counted as over";
}
