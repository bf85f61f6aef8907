// The gallery's carousel, driven by touches as a player would: where it
// starts, how far a swipe must go, which way it moves and how it wraps.
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "game/screens/Popup_UsePiece.h"
#include "scenario/GalleryFixture.h"

namespace {

TEST_F(GalleryTest, StartsOnTheFirstPictureWithTheSecondRightAndTheLastLeft) {
    const int n = gallery->getItemCount();
    ASSERT_EQ(n, 12);
    const auto rows = TableData::getPictureRow();
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Card(k)->PictureRow().m_UniqueIndex, rows[static_cast<size_t>(k)]->m_UniqueIndex);
        char name[16];
        std::snprintf(name, sizeof name, "Item_%02d", k);
        EXPECT_EQ(Card(k)->gameObject()->name(), name);
    }
    EXPECT_EQ(gallery->getCurPage(), 0);
    EXPECT_FLOAT_EQ(X(Card(0)), 0.f);
    EXPECT_FLOAT_EQ(Scale(Card(0)), 1.f);
    const float right =
        Card(0)->rectTrn()->rect().width * 0.5f + Card(1)->rectTrn()->rect().width * 0.25f + 100.f;
    const float left =
        Card(0)->rectTrn()->rect().width * 0.5f + Card(n - 1)->rectTrn()->rect().width * 0.25f + 100.f;
    EXPECT_FLOAT_EQ(X(Card(1)), right);
    EXPECT_FLOAT_EQ(Scale(Card(1)), 0.5f);
    EXPECT_FLOAT_EQ(X(Card(n - 1)), -left);
    EXPECT_FLOAT_EQ(Scale(Card(n - 1)), 0.5f);
    EXPECT_TRUE(Card(1)->gameObject()->activeSelf());
    EXPECT_FALSE(Card(5)->gameObject()->activeSelf()) << "cards out of view wait hidden";
    EXPECT_EQ(gallery->m_txtPage->text(), "1 / 12");
    EXPECT_EQ(gallery->m_txtPictureName->text(), "Beach Morning");
    EXPECT_FALSE(gallery->m_goBtnDownload->activeSelf());
}

TEST_F(GalleryTest, EveryCardUsesTheFrameOfItsRowWithOneCoverPerPiece) {
    for (int k = 0; k < gallery->getItemCount(); ++k) {
        GalleryItem* card = Card(k);
        SCOPED_TRACE(card->PictureRow().m_FileName);
        GalleryFrame* frame = card->getFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->gameObject()->name(), card->PictureRow().m_Frame);
        EXPECT_TRUE(frame->gameObject()->activeSelf());
        EXPECT_EQ(frame->MaxCount(), PieceCount(k)) << "covers and pieces disagree";
        for (const auto& other : card->m_scrFrame) {
            if (other.get() != frame) {
                EXPECT_FALSE(other->gameObject()->activeSelf());
            }
        }
        // The picture's sprite is there and fills the frame's area.
        ASSERT_TRUE(card->getSprite());
        EXPECT_EQ(card->GetImage()->rectTransform()->sizeDelta(), frame->rectTrnArea()->sizeDelta());
        EXPECT_GE(card->getSprite()->textureRect().width, 1024.f)
            << "pictures are drawn at least 1024 px wide";
    }
}

// A swipe of up to 30 interface units is a tap; beyond it the carousel
// slides, to the right card for every swipe that does not go right.
TEST_F(GalleryTest, ASwipeOverThirtyUnitsSlidesAndItsDirectionPicksTheCard) {
    struct Case {
        const char* what;
        float dx, dy;
        int page;  // after the swipe, from page 0
    };
    const Case cases[] = {
        {"30 left is a tap", -30.f, 0.f, 0}, {"31 left", -31.f, 0.f, 1},
        {"straight up", 0.f, 200.f, 1},      {"straight down", 0.f, -200.f, 1},
        {"a long right", 300.f, 0.f, 11},    {"30 right is a tap", 30.f, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the start between cases, by the slide's own rules.
        GoTo(0);
        Swipe(c.dx, c.dy);
        Settle();
        EXPECT_EQ(gallery->getCurPage(), c.page);
        EXPECT_TRUE(SlideDone());
        EXPECT_FALSE(gallery->IsRoutineRunning(gallery->m_coMove));
        // A tap on the current card offers a piece; the next case starts without it.
        if (auto* offer =
                dynamic_cast<Popup_UsePiece*>(UIPopupMgr::Instance()->getPopup(PopupType::UsePiece)))
            if (UIPopupMgr::Instance()->IsEnable(PopupType::UsePiece))
                offer->Event_Close();
        app->Step(2);
    }
}

// Every release within 30 units of its press is a tap on the card, however
// the engine's own drag threshold judged it; every release beyond slides,
// even when the whole drag reached the game within one frame.
TEST_F(GalleryTest, AReleaseWithinThirtyUnitsOpensTheOfferAndOneBeyondSlides) {
    struct Case {
        const char* what;
        float dx;
        int moves;  // frames of movement between press and release; -1: all in one frame
        bool offer;
        int page;
    };
    const Case cases[] = {
        {"10 units", 10.f, 4, true, 0},
        {"25 units, past the engine's drag", -25.f, 4, true, 0},
        {"30 units", 30.f, 4, true, 0},
        {"31 units", -31.f, 4, false, 1},
        {"200 units, released at once", -200.f, 0, false, 1},
        {"200 units, all in one frame", -200.f, -1, false, 1},
    };
    account->setAddGold(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoTo(0);
        app->TouchDown(kCardCentre);
        if (c.moves >= 0)
            app->Step();
        if (c.moves < 0)
            app->TouchMove({kCardCentre.x + c.dx, kCardCentre.y});
        for (int i = 1; i <= c.moves; ++i) {
            app->TouchMove(
                {kCardCentre.x + c.dx * static_cast<float>(i) / static_cast<float>(c.moves), kCardCentre.y});
            app->Step();
        }
        app->TouchUp({kCardCentre.x + c.dx, kCardCentre.y});
        app->Step(3);
        EXPECT_EQ(UIPopupMgr::Instance()->IsEnable(PopupType::UsePiece), c.offer);
        if (auto* offer = UIPopupMgr::Instance()->getPopup(PopupType::UsePiece); offer && c.offer)
            dynamic_cast<Popup_UsePiece*>(offer)->Event_Close();
        Settle();
        EXPECT_EQ(gallery->getCurPage(), c.page);
        EXPECT_TRUE(SlideDone());
    }
}

TEST_F(GalleryTest, SlidingWrapsAroundAtBothEndsAndCentresTheCard) {
    const int n = gallery->getItemCount();
    Swipe(200.f, 0.f);
    EXPECT_TRUE(gallery->m_bIsTouchBlock) << "the slide holds taps off";
    Settle();
    ASSERT_EQ(gallery->getCurPage(), n - 1);
    EXPECT_FLOAT_EQ(Scale(Card(n - 1)), 1.f);
    EXPECT_FLOAT_EQ(gallery->m_rectTrnMoveItem->anchoredPosition().x, -X(Card(n - 1)));
    // The new left neighbour was placed at half size beside it.
    EXPECT_FLOAT_EQ(Scale(Card(n - 2)), 0.5f);
    EXPECT_TRUE(Card(n - 2)->gameObject()->activeSelf());
    EXPECT_EQ(gallery->m_txtPage->text(), std::to_string(n) + " / " + std::to_string(n));

    Swipe(-200.f, 0.f);
    Settle();
    EXPECT_EQ(gallery->getCurPage(), 0);
    EXPECT_FLOAT_EQ(gallery->m_rectTrnMoveItem->anchoredPosition().x, -X(Card(0)));
    EXPECT_FLOAT_EQ(Scale(Card(n - 1)), 0.5f) << "the card left behind shrinks back";
    EXPECT_EQ(gallery->m_txtPage->text(), "1 / " + std::to_string(n));
}

TEST_F(GalleryTest, ATapOnANeighbourSlidesTowardIt) {
    const int n = gallery->getItemCount();
    struct Case {
        int from, tapped, to;
    };
    // From the first card the last one is to the left; from the last, the first is to the right.
    for (const Case& c :
         {Case{0, n - 1, n - 1}, Case{n - 1, 0, 0}, Case{0, 1, 1}, Case{1, 0, 0}, Case{1, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.tapped));
        GoTo(c.from);
        gallery->cbSelect(Card(c.tapped));
        EXPECT_TRUE(gallery->m_bIsTouchBlock);
        // A second tap while it slides is ignored.
        gallery->cbSelect(Card(c.from));
        ASSERT_TRUE(app->StepUntil([this] { return SlideDone(); }, 60));
        EXPECT_EQ(gallery->getCurPage(), c.to);
    }
    // And a real tap on the right neighbour's visible edge.
    GoTo(0);
    app->Tap({1065.f, kCardCentre.y});
    Settle();
    EXPECT_EQ(gallery->getCurPage(), 1);
}

}  // namespace
