// The end of a run that collected a puzzle piece: the offer of one more piece
// coin for a video, its celebration, and a coin paid once at most.
#include "engine/anim/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/UIPopupMgr.h"
#include "game/screens/Popup_PieceAds.h"
#include "game/screens/UiText.h"
#include "scenario/RunFixture.h"
#include "support/TestSupport.h"

namespace {

// Drives a run to its failure with the piece already collected, then answers the popup that opens
// in one of three ways: a watched video, a video press with no internet, or a cancel.
// CollectThePieceAndFail() has to come first, as it leaves the popup open for Offer() to find. The
// run's end callback sets `finished`, which shows whether the run is still waiting on the popup.
class RunPieceOfferTest : public RunTest {
protected:
    bool finished = false;

    // A run whose tenth box carries the piece, landed up to it and then failed
    // low enough that no continue is offered.
    void CollectThePieceAndFail() {
        // These counts go in before setReady(), so that the run it prepares has its piece at index
        // 10, the height BuildStack(10) climbs to.
        Account* account = Account::Instance();
        account->m_nInGameCount = 3;
        account->m_nPCoin_AddRatio = 4;
        mgr->setReady();
        ASSERT_EQ(mgr->m_nPieceIndex, 10);
        ASSERT_TRUE(mgr->setPlay([this] { finished = true; }));
        ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 120));
        HoldSpawning();
        BuildStack(10);
        ASSERT_TRUE(mgr->m_bIsGetPiece);
        mgr->setLandingFail(Spawn(), 0);
        ASSERT_TRUE(app->StepUntil([] { return UIPopupMgr::Instance()->IsEnable(PopupType::PieceAds); }, 600))
            << "the run ended without the piece offer";
    }
    // The internet is off for both ways of closing. The balance is compared only once the run has
    // finished, so a coin paid late would show too.
    void CloseUnpaid(bool cancel) {
        Account* account = Account::Instance();
        const int coins = account->P_COIN();
        app->device().SetInternetReachable(false);
        if (cancel)
            Offer()->Event_Cancel();
        else
            Offer()->Event_PlayAds();
        app->Step(2);
        EXPECT_FALSE(UIPopupMgr::Instance()->IsEnable(PopupType::PieceAds));
        ASSERT_TRUE(app->StepUntil([this] { return finished; }, 600));
        EXPECT_EQ(account->P_COIN(), coins);
    }
    // Null when the popup is not a Popup_PieceAds; a non-null result does not say that it is open.
    static Popup_PieceAds* Offer() {
        return dynamic_cast<Popup_PieceAds*>(UIPopupMgr::Instance()->getPopup(PopupType::PieceAds));
    }
};

TEST_F(RunPieceOfferTest, AWatchedVideoPaysOneCoinThatTheCounterShowsAfterTheCelebration) {
    testsupport::LogCapture log;
    CollectThePieceAndFail();
    // A failed ASSERT inside the helper returns only from the helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    Popup_PieceAds* offer = Offer();
    ASSERT_NE(offer, nullptr);
    Account* account = Account::Instance();
    const int coins = account->P_COIN();
    EXPECT_EQ(offer->m_scrTxtPieceCount->getTxtInt(), coins);
    EXPECT_EQ(offer->m_txtCaption->text(), "Watch a video\nto get one more puzzle piece!");
    EXPECT_TRUE(offer->m_aniSuccess->IsPlaying("PieceAds_Wait"));
    EXPECT_FALSE(finished) << "the run waits for the offer";

    app->device().SetInternetReachable(true);
    offer->Event_PlayAds();
    app->Step(2);
    EXPECT_EQ(account->P_COIN(), coins + 1) << "the coin is paid at once";
    EXPECT_EQ(offer->m_scrTxtPieceCount->getTxtInt(), coins) << "the counter waits for the coin to land";
    EXPECT_TRUE(log.Contains("퍼즐 조각 추가 획득, Total : " + std::to_string(coins + 1)));
    // A second press during the celebration pays nothing more.
    offer->Event_PlayAds();
    app->Step(20);
    EXPECT_LE(offer->m_canvasPopup->alpha(), 0.f) << "the panel fades away";
    EXPECT_TRUE(offer->m_aniSuccess->IsPlaying("PieceAds_Success"));

    ASSERT_TRUE(app->StepUntil([] { return !UIPopupMgr::Instance()->IsEnable(PopupType::PieceAds); }, 600));
    // Read through the pointer taken while the popup was open, so this relies on the object
    // outliving its closing.
    EXPECT_EQ(offer->m_scrTxtPieceCount->getTxtInt(), coins + 1);
    EXPECT_EQ(account->P_COIN(), coins + 1);
    ASSERT_TRUE(app->StepUntil([this] { return finished; }, 600)) << "the run goes on to its end";
    // Checked once more because the end of the run must not pay a second coin.
    EXPECT_EQ(account->P_COIN(), coins + 1);
}

TEST_F(RunPieceOfferTest, WithoutTheInternetTheOfferClosesAndPaysNothing) {
    CollectThePieceAndFail();
    // CloseUnpaid() dereferences Offer() unchecked, so a null has to stop the test here.
    ASSERT_TRUE(HasFatalFailure() == false && Offer());
    CloseUnpaid(false);
}

TEST_F(RunPieceOfferTest, TheCancelButtonClosesTheOfferAndPaysNothing) {
    CollectThePieceAndFail();
    ASSERT_TRUE(HasFatalFailure() == false && Offer());
    CloseUnpaid(true);
}

}  // namespace
