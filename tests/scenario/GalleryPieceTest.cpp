// Buying pieces in the gallery: the offer's prices and covers, the piece
// drawn, its reveal and the unlock, the first-picture achievement, the back
// key, the full view of a finished picture and saving it.
#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/profile/FileMgr.h"
#include "game/screens/GalleryFullPicture.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UiDragZoom.h"
#include "game/screens/UiText.h"
#include "game/services/SocialController.h"
#include "scenario/GalleryFixture.h"

namespace {

// Adds shortcuts to the offer popup and to the recorded achievement reports on top of GalleryTest,
// which supplies the app, gallery, account and service used below.
class GalleryPieceTest : public GalleryTest {
protected:
    // The cast gives null if the popup manager hands back something else. A non-null result does
    // not say that the offer is open, so pair it with Offered().
    Popup_UsePiece* Offer() {
        return dynamic_cast<Popup_UsePiece*>(UIPopupMgr::Instance()->getPopup(PopupType::UsePiece));
    }
    bool Offered() { return UIPopupMgr::Instance()->IsEnable(PopupType::UsePiece); }
    // Taps the current card and waits for the offer.
    Popup_UsePiece* TapForOffer() {
        // Three frames pass before the look at the popup. If the offer is not up by then the
        // caller gets null, so each test asserts on the result before using it.
        app->Tap(kCardCentre);
        app->Step(3);
        return Offered() ? Offer() : nullptr;
    }
    // True as soon as no reveal is playing, which also holds when none ever began. The default of
    // 600 frames is ten seconds, room enough for the 5.6 s unlock. A caller that expects the plain
    // reveal can pass a tighter limit: 120 frames is two seconds, too short for an unlock to slip
    // through.
    bool WaitForTheReveal(int frames = 600) {
        return app->StepUntil([this] { return !gallery->IsPieceEffectPlaying(); }, frames);
    }
    // Matches both the kind of call and the id, so reports of other achievements do not count.
    int Achievements() const {
        int n = 0;
        for (const auto& call : service->calls)
            if (call.what == "achievement" && call.id == SocialController::Instance()->av_complete_picture)
                ++n;
        return n;
    }
};

TEST_F(GalleryPieceTest, TheOfferPricesGoldByPiecesHeldAndCoversWhatCannotBePaid) {
    struct Case {
        const char* what;
        int held;  // pieces of other pictures already owned
        int gold, coins;
        int price;
        bool goldCovered, coinCovered;
    };
    // The price is 100 gold plus 30 for each piece held: none gives 100, five give 100 + 5 * 30 =
    // 250. The rows share one account and pieces are not taken back, so the held count may only
    // stay level or grow from row to row.
    const Case cases[] = {
        {"nothing held, poor", 0, 99, 0, 100, true, true},
        {"nothing held, exactly the price", 0, 100, 1, 100, false, false},
        {"five held", 5, 249, 3, 250, true, false},
        {"five held, rich", 5, 1000, 0, 250, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pieces of the third picture raise the price without touching the first.
        const int other = Card(2)->PictureRow().m_UniqueIndex;
        // The fourth row marks the same five slots as the third. Owning a slot twice must not
        // count twice, or its price would no longer be 250.
        for (int slot = 0; slot < c.held; ++slot)
            account->setRewardPieceComplete(*TableData::getPieceRow(other, slot));
        // The setters add to the balance, so the wanted amount is passed as a difference. Going
        // from 100 to 249 gold adds 149, and going from 3 coins to 0 adds -3.
        account->setAddGold(c.gold - account->GOLD());
        account->setAddPCoin(c.coins - account->P_COIN());
        Popup_UsePiece* offer = TapForOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->m_nGold, c.price);
        EXPECT_EQ(offer->m_scrGold->getTxtInt(), c.price);
        EXPECT_EQ(offer->m_scrPiece->getTxtInt(), 1);
        // A cover is up when the purse is below the price, so exactly 100 gold against a price of
        // 100 leaves the button free. The coin button needs one coin, whatever the gold price is.
        EXPECT_EQ(offer->m_goBlock_GoldBtn->activeSelf(), c.goldCovered);
        EXPECT_EQ(offer->m_goBlock_PieceBtn->activeSelf(), c.coinCovered);
        // The offer has to be gone before the next row taps the card again.
        offer->Event_Close();
        app->Step(2);
        EXPECT_FALSE(Offered());
        EXPECT_EQ(account->getPictureData(Card(0)->PictureRow().m_UniqueIndex), nullptr)
            << "closing the offer buys nothing";
    }
}

TEST_F(GalleryPieceTest, BuyingWithGoldRevealsOneRandomPieceAndHoldsTheBackKeyMeanwhile) {
    account->setAddGold(1000);
    Popup_UsePiece* offer = TapForOffer();
    ASSERT_NE(offer, nullptr);
    offer->Event_UseGold();
    // The account is charged and the piece booked at once, before the reveal starts. The animation
    // only catches up with what is already owned.
    EXPECT_EQ(account->GOLD(), 900);
    EXPECT_FALSE(Offered());
    const cPictureData* data = account->getPictureData(Card(0)->PictureRow().m_UniqueIndex);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getHavedCount(), 1);
    // The slot is drawn at random, so the test asks the gallery which one it was. It must not be
    // negative, because it is used as an array index next.
    const int slot = gallery->getLastOpenedSlot();
    ASSERT_GE(slot, 0);
    EXPECT_NE(data->m_aryHavedPiece[static_cast<size_t>(slot)], 0);

    // During the reveal the screen is blocked and the back key does nothing.
    ASSERT_TRUE(gallery->IsPieceEffectPlaying());
    // Twenty frames are a third of a second, well inside the reveal.
    app->Step(20);
    EXPECT_TRUE(gallery->m_goBlock->activeSelf());
    EXPECT_FALSE(GLOBAL::bIsBackKey);
    EXPECT_TRUE(Covered(0, slot)) << "the cover stays until the reveal lands";
    app->PressBack();
    app->Step(2);
    EXPECT_TRUE(gallery->m_goRoot->activeSelf());
    EXPECT_TRUE(gallery->IsPieceEffectPlaying());

    // The plain reveal takes about 1.3 s; no unlock for one piece of six.
    ASSERT_TRUE(WaitForTheReveal(120));
    EXPECT_FALSE(gallery->m_goBlock->activeSelf());
    EXPECT_TRUE(GLOBAL::bIsBackKey);
    EXPECT_FALSE(Covered(0, slot));
    for (int s = 0; s < PieceCount(0); ++s) {
        if (s != slot) {
            EXPECT_TRUE(Covered(0, s)) << "slot " << s;
        }
    }
    EXPECT_TRUE(Card(0)->getFrame()->obj_line->activeSelf()) << "an unfinished picture keeps its outline";
    EXPECT_EQ(gallery->m_scrGold->getTxtInt(), 900);
    EXPECT_EQ(Achievements(), 0);
    // The flying piece's halo and edges are made for one reveal only.
    app->Step(2);
    // A halo or edge left behind would still be found by name here, and another one would join it
    // with each purchase.
    engine::Transform* effect = gallery->rt_pieceEffectMask->transform();
    EXPECT_EQ(effect->Find("Piece_Halo"), nullptr);
    EXPECT_EQ(gallery->img_piece_mask->transform()->Find("Piece_Edge"), nullptr);
}

TEST_F(GalleryPieceTest, BuyingWithAPieceCoinSpendsOneCoinAndNoGold) {
    // Fifty gold is below the price of 100, so the coin is the only way to pay and the gold must
    // come out untouched.
    account->setAddGold(50);
    account->setAddPCoin(1);
    Popup_UsePiece* offer = TapForOffer();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->m_goBlock_GoldBtn->activeSelf());
    offer->Event_UsePiece();
    EXPECT_EQ(account->P_COIN(), 0);
    EXPECT_EQ(account->GOLD(), 50);
    ASSERT_TRUE(WaitForTheReveal());
    EXPECT_EQ(gallery->m_scrPiece->getTxtInt(), 0);
    // A piece paid for with a coin still counts as bought, so the next gold price rises to 100 + 1
    // * 30 = 130.
    EXPECT_EQ(account->getBuyedPieceCount(), 1);
    EXPECT_EQ(account->Use_Gold(), 130);
}

TEST_F(GalleryPieceTest, TheLastMissingSlotIsAlwaysDrawnAndPlaysTheUnlockAndTheAchievementOnce) {
    // Two pictures, each one piece short; the first completion reports the achievement.
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        GoTo(page);
        // The last slot but one: with six pieces that is slot 4. A single free slot leaves the
        // random draw no choice, which makes the result predictable.
        const int missing = PieceCount(page) - 2;
        OwnAllBut(page, {missing});
        // Held pieces raise the price, so the purse is filled far above it.
        account->setAddGold(5000);
        Popup_UsePiece* offer = TapForOffer();
        ASSERT_NE(offer, nullptr);
        offer->Event_UseGold();
        EXPECT_EQ(gallery->getLastOpenedSlot(), missing);
        EXPECT_TRUE(account->getPictureData(Card(page)->PictureRow().m_UniqueIndex)->IsAllComplete());

        // Stepped frame by frame instead of through WaitForTheReveal, because the unlock effect is
        // on only for a while and the back key has to stay held on each frame until the reveal
        // ends. The 600-frame limit stops a reveal that hangs.
        bool unlockShown = false;
        int frames = 0;
        while (gallery->IsPieceEffectPlaying() && frames < 600) {
            app->Step();
            ++frames;
            unlockShown = unlockShown || gallery->obj_unlockEffect->activeSelf();
            EXPECT_FALSE(GLOBAL::bIsBackKey && gallery->IsPieceEffectPlaying());
        }
        ASSERT_FALSE(gallery->IsPieceEffectPlaying());
        EXPECT_TRUE(unlockShown);
        // About 5.6 s with the unlock.
        EXPECT_GT(frames, 60 * 5);
        EXPECT_FALSE(gallery->obj_unlockEffect->activeSelf());
        EXPECT_TRUE(Card(page)->isUnlock());
        EXPECT_FALSE(Card(page)->getFrame()->obj_line->activeSelf())
            << "a finished picture loses its outline";
        for (int s = 0; s < PieceCount(page); ++s)
            EXPECT_FALSE(Covered(page, s));
        // Both values must read 1 on the second round too: completing another picture may not send
        // a second report.
        EXPECT_EQ(account->Achievment_1Picture(), 1);
        EXPECT_EQ(Achievements(), 1) << "the first picture is reported once";
    }
}

// The game stops after the price is written and before the piece is: here
// the picture file cannot be written at all, which leaves the folder as a
// kill between the two writes would. The next start must not keep the
// price without the piece.
TEST_F(GalleryPieceTest, APurchaseCutShortBeforeItsPieceIsWrittenCostsNothing) {
    account->setAddGold(1000);
    account->setAddPCoin(2);
    const std::filesystem::path pictures = dir.path() / "data" / std::string(FileMgr::kDefaultPicturePath);
    for (bool gold : {true, false}) {
        SCOPED_TRACE(gold ? "gold" : "piece coin");
        std::filesystem::remove(pictures);
        std::filesystem::create_directory(pictures);
        Popup_UsePiece* offer = TapForOffer();
        ASSERT_NE(offer, nullptr);
        gold ? offer->Event_UseGold() : offer->Event_UsePiece();
        ASSERT_TRUE(WaitForTheReveal());
        std::filesystem::remove(pictures);
        Restart();
        EXPECT_EQ(account->GOLD(), 1000);
        EXPECT_EQ(account->P_COIN(), 2);
        EXPECT_EQ(account->getBuyedPieceCount(), 0);
    }
    // Bought whole, the piece and its price both stay.
    Popup_UsePiece* offer = TapForOffer();
    ASSERT_NE(offer, nullptr);
    offer->Event_UseGold();
    ASSERT_TRUE(WaitForTheReveal());
    Restart();
    EXPECT_EQ(account->GOLD(), 900);
    EXPECT_EQ(account->getBuyedPieceCount(), 1);
}

// The full view's picture, zoomed in, pans with the finger one to one (the
// headless screen is the 1080 × 1920 reference, a pixel per unit) and no
// further than its sides allow.
TEST_F(GalleryPieceTest, AZoomedPictureFollowsTheFingerWithinItsBounds) {
    OwnAllBut(0, {});
    app->Tap(kCardCentre);
    app->Step(3);
    GalleryFullPicture* full = gallery->m_scrFullPicture.get();
    ASSERT_TRUE(full->isEnable());
    engine::Transform* picture = full->m_imgPicture->transform();
    // Zoomed to twice its size: 1080 units of overhang, 540 on either side.
    for (int i = 0; i < 100; ++i)
        full->m_scrZoom->OnPinch(-1.f);
    ASSERT_NEAR(picture->localScale().x, 2.f, 1e-4f);
    ASSERT_EQ(picture->localPosition().x, 0.f);
    auto drag = [this](engine::Vector2 from, float dx) {
        app->TouchDown(from);
        app->Step();
        for (int i = 1; i <= 6; ++i) {
            app->TouchMove({from.x + dx * static_cast<float>(i) / 6.f, from.y});
            app->Step();
        }
        app->TouchUp({from.x + dx, from.y});
        app->Step();
    };
    drag({300.f, 700.f}, 300.f);
    EXPECT_NEAR(picture->localPosition().x, 300.f, 0.5f) << "the picture keeps under the finger";
    drag({400.f, 700.f}, 600.f);
    EXPECT_NEAR(picture->localPosition().x, 540.f * picture->localScale().x - 540.f, 0.5f)
        << "its left edge stops on the screen's";
}

TEST_F(GalleryPieceTest, AFinishedPictureOpensFullScreenAndTheBackKeyClosesItFirst) {
    OwnAllBut(0, {});
    GalleryFullPicture* full = gallery->m_scrFullPicture.get();
    app->Tap(kCardCentre);
    app->Step(3);
    EXPECT_FALSE(Offered()) << "a finished picture is not for sale";
    ASSERT_TRUE(full->isEnable());
    EXPECT_FALSE(gallery->m_goBottomRoot->activeSelf());
    EXPECT_TRUE(gallery->m_goBtnDownload->activeInHierarchy());
    EXPECT_TRUE(full->m_scrZoom->IsListening()) << "the view starts the picture's drag and zoom";
    EXPECT_FLOAT_EQ(full->m_imgPicture->rectTransform()->sizeDelta().x, 1080.f);

    // One press takes away one layer. If it also reached the gallery, the flow state below would
    // be on its way to the main screen.
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(full->isEnable());
    EXPECT_FALSE(full->m_scrZoom->IsListening());
    EXPECT_TRUE(gallery->m_goBottomRoot->activeSelf());
    EXPECT_TRUE(gallery->m_goRoot->activeSelf()) << "the first back key only closes the view";
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::Gallery);
}

TEST_F(GalleryPieceTest, SavingAFinishedPictureWritesItWholeIntoTheAlbumAndSaysSo) {
    OwnAllBut(0, {});
    app->Tap(kCardCentre);
    app->Step(3);
    ASSERT_TRUE(gallery->m_scrFullPicture->isEnable());
    // Saves the same picture twice. The first file takes the plain name, and the second finds it
    // taken and gets " (2)" before the extension.
    for (int time = 1; time <= 2; ++time) {
        gallery->Event_Download();
        app->Step(2);
        ASSERT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::Msg));
        auto* msg = dynamic_cast<Popup_Msg*>(UIPopupMgr::Instance()->getPopup(PopupType::Msg));
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->m_txtMsg->text(), "Saved to your photos!");
        // Closes the message, so that the second round sees a new one and not the leftover of the
        // first.
        msg->Event_Ok();
        app->Step(2);
    }
    // Headless, the album is a folder in the data folder; a second save never replaces the first.
    const auto album = dir.path() / "data" / "skyhop";
    for (const char* name : {"beachmorning.png", "beachmorning (2).png"}) {
        SCOPED_TRACE(name);
        auto saved = engine::Texture::LoadPNG(album / name, true);
        ASSERT_TRUE(saved);
        // The size is checked against the sprite's rectangle and the pixels against the whole
        // texture. Both can hold only because this sprite covers its texture completely.
        EXPECT_EQ(saved->width(), static_cast<int>(Card(0)->getSprite()->textureRect().width));
        EXPECT_EQ(saved->height(), static_cast<int>(Card(0)->getSprite()->textureRect().height));
        EXPECT_EQ(saved->GetPixels(), Card(0)->getTexture()->GetPixels());
    }
}

TEST_F(GalleryPieceTest, AFailedSaveSaysSo) {
    OwnAllBut(0, {});
    app->Tap(kCardCentre);
    app->Step(3);
    // A file where the album's folder should be.
    std::ofstream(dir.path() / "data" / "skyhop") << "in the way";
    // The stream above is a temporary, closed at the end of its statement, so the blocking file is
    // on disk before the save tries to use that path as a folder.
    gallery->Event_Download();
    app->Step(2);
    auto* msg = dynamic_cast<Popup_Msg*>(UIPopupMgr::Instance()->getPopup(PopupType::Msg));
    ASSERT_NE(msg, nullptr);
    EXPECT_TRUE(msg->IsEnable());
    // The apostrophe is the curly one, and the comparison is exact, so a straight one here would
    // fail.
    EXPECT_EQ(msg->m_txtMsg->text(), "Couldn’t save the picture.\nPlease try again.");
}

}  // namespace
