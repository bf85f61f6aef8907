#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/GalleryFrame.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/UI_Gallery.h"
#include "game/services/GamesService.h"
#include "game/tables/PieceTableRow.h"
#include "game/tables/TableData.h"
#include "support/PlayState.h"
#include "support/RecordingGamesService.h"
#include "support/TestSupport.h"

// The gallery on its own scene, on the built resources and a fresh data
// folder, with the real tables and pictures; English texts.
class GalleryTest : public ::testing::Test {
protected:
    // Pixels (origin bottom-left) of the current card's middle: the carousel
    // sits 60 units above the screen's centre.
    static constexpr engine::Vector2 kCardCentre{540.f, 1020.f};

    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        service = std::make_shared<testsupport::RecordingGamesService>();
        GamesService::SetCurrent(service);
        content::RegisterAll();
        content::demo::RegisterAll();
        Start();
    }

    // The gallery opened on the data folder, as a start of the game opens it.
    void Start() {
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = testsupport::BuiltAssets();
        c.seed = 5;
        app = std::make_unique<engine::HeadlessApp>(c);
        ASSERT_TRUE(app->LoadScene("GalleryDemo"));
        ASSERT_TRUE(app->StepUntil(
            [] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 300))
            << "the gallery never opened";
        gallery = UI_Gallery::Instance();
        account = Account::Instance();
        account->setLanguage(ED::LanguageType::English);
    }

    // The game stopped and started again on the same data folder.
    void Restart() {
        app.reset();
        testsupport::ResetPlayState();
        Start();
    }

    void TearDown() override {
        app.reset();
        GamesService::SetCurrent(nullptr);
        testsupport::ResetPlayState();
    }

    GalleryItem* Card(int page) const { return gallery->getItem(page); }
    static float X(GalleryItem* item) { return item->rectTrn()->anchoredPosition().x; }
    static float Scale(GalleryItem* item) { return item->rectTrn()->transform()->localScale().x; }
    int PieceCount(int page) const {
        return static_cast<int>(TableData::getPieceRowList(Card(page)->PictureRow().m_UniqueIndex).size());
    }
    // Owns every piece of the card's picture but those in `missing`.
    void OwnAllBut(int page, std::initializer_list<int> missing) {
        const int picture = Card(page)->PictureRow().m_UniqueIndex;
        for (int slot = 0; slot < PieceCount(page); ++slot) {
            if (std::find(missing.begin(), missing.end(), slot) != missing.end())
                continue;
            account->setRewardPieceComplete(*TableData::getPieceRow(picture, slot));
        }
        gallery->setRefresh(true);
    }
    // A swipe of the first finger from the card's middle by (dx, dy) pixels.
    void Swipe(float dx, float dy) {
        app->TouchDown(kCardCentre);
        app->Step();
        for (int i = 1; i <= 4; ++i) {
            app->TouchMove({kCardCentre.x + dx * static_cast<float>(i) / 4.f,
                            kCardCentre.y + dy * static_cast<float>(i) / 4.f});
            app->Step();
        }
        app->TouchUp({kCardCentre.x + dx, kCardCentre.y + dy});
        app->Step();
    }
    // Slides to a page one card at a time, tapping the right neighbour.
    void GoTo(int page) {
        const int n = gallery->getItemCount();
        for (int i = 0; i < n && gallery->getCurPage() != page; ++i) {
            gallery->cbSelect(Card((gallery->getCurPage() + 1) % n));
            ASSERT_TRUE(app->StepUntil([this] { return SlideDone(); }, 60));
        }
        ASSERT_EQ(gallery->getCurPage(), page);
    }
    // Waits out a slide (0.3 s) and a frame more.
    void Settle() { app->Step(30); }
    bool SlideDone() const { return !gallery->m_bIsTouchBlock; }
    bool Covered(int page, int slot) const {
        engine::GameObject* cover = Card(page)->GetPieceObject(slot);
        return cover && cover->activeSelf();
    }

    testsupport::TempDir dir;
    std::shared_ptr<testsupport::RecordingGamesService> service;
    std::unique_ptr<engine::HeadlessApp> app;
    UI_Gallery* gallery = nullptr;
    Account* account = nullptr;
};
