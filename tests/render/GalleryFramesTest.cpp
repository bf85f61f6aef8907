// The gallery drawn offscreen at 1080 × 1920 in five moments, each reached by
// playing it (fixed seed, fixed frame length) and compared with a reference
// picture looked at by a person: a half-finished picture, a piece being
// revealed, the unlock, the full view zoomed in and the buying offer.
//
// New references after a deliberate change, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='GalleryFramesTest.*'
// writes tests/render/Gallery_*.png; look at each before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GameFrames.h"
#include "content/ContentRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/ui/Image.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UI_Gallery.h"
#include "game/tables/PieceTableRow.h"
#include "game/tables/TableData.h"
#include "render/FrameCompare.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr engine::Vector2 kCardCentre{540.f, 1020.f};

class GalleryFramesTest : public rendertest::GameFrames<::testing::Test> {
protected:
    void SetUp() override {
        StartGame(3);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_app->LoadScene("GalleryDemo"));
        ASSERT_TRUE(m_app->StepUntil(
            [] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 300));
        gallery = UI_Gallery::Instance();
        Account* account = Account::Instance();
        account->setLanguage(ED::LanguageType::English);
        account->setAddGold(2480);
        account->setAddPCoin(3);
        gallery->setRefresh(true);
        gallery->setRefresh_Info(0);
    }

    void Own(int page, std::initializer_list<int> slots) {
        const int picture = gallery->getItem(page)->PictureRow().m_UniqueIndex;
        for (int slot : slots)
            Account::Instance()->setRewardPieceComplete(*TableData::getPieceRow(picture, slot));
        gallery->setRefresh(true);
    }
    void Buy() {
        m_app->Tap(kCardCentre);
        m_app->Step(3);
        auto* offer = dynamic_cast<Popup_UsePiece*>(UIPopupMgr::Instance()->getPopup(PopupType::UsePiece));
        ASSERT_TRUE(offer && offer->IsEnable());
        offer->Event_UseGold();
    }
    void Check(const std::string& name) {
        EXPECT_TRUE(m_app->SetRendering(true)) << "no offscreen context: EGL surfaceless on Mesa is needed";
        if (!m_app->rendering())
            return;
        m_app->Step(2);
        rendertest::Frame f = rendertest::ReadFrame(*m_app);
        ASSERT_EQ(f.width, kWidth);
        ASSERT_EQ(f.height, kHeight);
        rendertest::ExpectAPicture(f);
        rendertest::ExpectMatchesReference(f, name);
    }

    UI_Gallery* gallery = nullptr;
};

TEST_F(GalleryFramesTest, HalfFinishedPicture) {
    Own(0, {0, 2, 4});
    Check("Gallery_HalfFinished");
}

TEST_F(GalleryFramesTest, PieceReveal) {
    Own(0, {0, 2});
    Buy();
    // The glow has come up and the picture is closing in through the piece.
    m_app->Step(76);
    ASSERT_TRUE(gallery->IsPieceEffectPlaying());
    Check("Gallery_Reveal");
}

TEST_F(GalleryFramesTest, Unlock) {
    Own(0, {0, 1, 2, 3, 5});
    Buy();
    m_app->Step(150);
    ASSERT_TRUE(gallery->obj_unlockEffect->activeSelf());
    Check("Gallery_Unlock");
}

TEST_F(GalleryFramesTest, FullViewZoomedIn) {
    Own(0, {0, 1, 2, 3, 4, 5});
    m_app->Tap(kCardCentre);
    m_app->Step(3);
    // The wheel, three notches toward the hero.
    engine::Input::QueueScroll(3.f, {720.f, 1000.f});
    m_app->Step(2);
    Check("Gallery_FullZoomed");
}

TEST_F(GalleryFramesTest, BuyOffer) {
    Own(0, {1});
    m_app->Tap(kCardCentre);
    m_app->Step(12);
    ASSERT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::UsePiece));
    Check("Gallery_BuyOffer");
}

}  // namespace
