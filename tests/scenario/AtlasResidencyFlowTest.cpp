// The game's atlases follow its scenes: the main screen keeps what it draws
// and not the gallery's pictures, the gallery brings them while it is open
// and lets them go when it closes, and a run holds its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/CanvasGroup.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/screens/GalleryItem.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/shell/MainMgr.h"
#include "game/tables/TableData.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

class AtlasResidencyFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config c;
        c.dataDir = m_dir.path() / "data";
        c.assetsDir = assets;
        c.seed = 5;
        c.width = 108;
        c.height = 192;
        c.render = true;
        app = std::make_unique<engine::HeadlessApp>(c);
        ASSERT_TRUE(app->rendering());
    }
    void TearDown() override {
        engine::TextureLoader::SetWaitAtDraw(true);
        app.reset();
        testsupport::ResetPlayState();
    }

    static bool InScene(const char* name) {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == name;
    }
    static bool Resident(std::string_view name) {
        auto atlas = GLOBAL::getAtlasLoaded(name);
        return atlas && atlas->resident();
    }
    // The page of card k's picture is on the device (or on its way).
    static bool PictureResident(int k) {
        GalleryItem* item = UI_Gallery::Instance()->getItem(k);
        auto atlas = item ? GLOBAL::getAtlasLoaded(item->PictureRow().m_Resources) : nullptr;
        auto sprite = atlas ? atlas->GetSprite(item->PictureRow().m_FileName) : nullptr;
        return sprite && sprite->texture()->resident();
    }
    // Exactly the cards in view (the current one and its two neighbours) have
    // their pictures on the device.
    static void ExpectPicturesInView(const char* when) {
        const int n = UI_Gallery::Instance()->getItemCount();
        const int cur = UI_Gallery::Instance()->getCurPage();
        for (int k = 0; k < n; ++k) {
            const bool inView = k == cur || k == (cur + 1) % n || k == (cur + n - 1) % n;
            EXPECT_EQ(PictureResident(k), inView)
                << "card " << k << " with card " << cur << " current " << when;
        }
    }
    // The gallery's pictures and its own art.
    static std::vector<std::string> GalleryAtlases() {
        std::vector<std::string> names = {"Atlas_Gallery"};
        for (const auto* row : TableData::getPictureRow())
            if (std::find(names.begin(), names.end(), row->m_Resources) == names.end())
                names.push_back(row->m_Resources);
        return names;
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<engine::HeadlessApp> app;
};

}  // namespace

TEST_F(AtlasResidencyFlowTest, TheGalleryPicturesAreResidentOnlyWhileTheGalleryIsOpen) {
    ASSERT_TRUE(app->LoadScene("Main"));
    ASSERT_TRUE(
        app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 600));
    UIPopupMgr::Instance()->ClosePopup(PopupType::Notice);
    app->Step(2);
    const std::vector<std::string> gallery = GalleryAtlases();
    ASSERT_GT(gallery.size(), 1u);
    auto onMain = [&](const char* when) {
        for (const std::string& name : gallery)
            EXPECT_FALSE(Resident(name)) << name << " is resident on the main screen " << when;
        for (std::string_view name : GLOBAL::getSceneAtlas("Main"))
            EXPECT_TRUE(Resident(name)) << name << " should stay while the main screen is up " << when;
        for (std::string_view name : GLOBAL::kSharedAtlasNames)
            EXPECT_TRUE(Resident(name)) << name << " is shared by every scene " << when;
        for (std::string_view name :
             {"Story Atlas", "InGame Atlas", "Atlas_Begin", "Atlas_Box", "Unit Atlas"})
            EXPECT_FALSE(Resident(name)) << name << " belongs to another scene " << when;
    };
    onMain("before the gallery");

    // Drawn as the window draws, leaving out what is not on the device: at
    // the fade's cover the screen going lets its atlases go before the one
    // coming takes its own, and the fade holds there until those are back,
    // so no frame that shows the new screen lacks one, and the main screen's
    // world and the gallery's pictures are never on the device together.
    engine::TextureLoader::SetWaitAtDraw(false);
    engine::CanvasGroup* fade =
        MainMgr::Instance()->m_animFadeInOut->gameObject()->GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(fade);
    auto fadeTo = [&](ED::FlowState target) {
        int shown = 0;
        const bool arrived = app->StepUntil(
            [&] {
                if (GLOBAL::eFlowState == target && fade->alpha() < 1.f) {
                    ++shown;
                    EXPECT_EQ(engine::RenderPipeline::lastFrameStats().texturesNotReady, 0)
                        << "a frame showed the next screen before its atlases were there";
                }
                bool world = false, pictures = false;
                for (std::string_view name : GLOBAL::getSceneAtlas("Main"))
                    world = world || Resident(name);
                for (int k = 0; k < UI_Gallery::Instance()->getItemCount(); ++k)
                    pictures = pictures || PictureResident(k);
                EXPECT_FALSE(world && pictures) << "the world and the pictures were on the device together";
                return GLOBAL::eFlowState == target && fade->alpha() <= 0.f;
            },
            20000);
        EXPECT_GT(shown, 0);
        return arrived;
    };
    MainMgr::Instance()->m_scrMainUI->Event_Gallery();
    ASSERT_TRUE(fadeTo(ED::FlowState::Gallery));
    ASSERT_TRUE(app->StepUntil([] { return !GLOBAL::bIsSceneMove; }, 240));
    engine::TextureLoader::SetWaitAtDraw(true);
    app->Step(1);
    EXPECT_TRUE(Resident("Atlas_Gallery")) << "the gallery's own art is not there while it is open";
    ExpectPicturesInView("when the gallery opens");
    // The gallery covers the main screen: its world's atlases go meanwhile.
    for (std::string_view name : GLOBAL::getSceneAtlas("Main"))
        EXPECT_FALSE(Resident(name)) << name << " stayed under the gallery";
    for (std::string_view name : GLOBAL::kSharedAtlasNames)
        EXPECT_TRUE(Resident(name)) << name << " is shared by every scene";

    // A tap on the right neighbour slides to it: the card coming into view
    // is there from the slide's start, the one going out until its end.
    UI_Gallery* screen = UI_Gallery::Instance();
    const int n = screen->getItemCount();
    screen->cbSelect(screen->getItem(1));
    app->Step(2);
    EXPECT_EQ(screen->getCurPage(), 1);
    for (int k : {n - 1, 0, 1, 2})
        EXPECT_TRUE(PictureResident(k)) << "card " << k << " is on screen during the slide";
    ASSERT_TRUE(app->StepUntil([&] { return !screen->m_bIsTouchBlock; }, 120));
    app->Step(1);
    ExpectPicturesInView("after a slide to the right");
    // And back across the first card to the last.
    for (int i = 0; i < 2; ++i) {
        screen->cbSelect(screen->getItem((screen->getCurPage() + n - 1) % n));
        ASSERT_TRUE(app->StepUntil([&] { return !screen->m_bIsTouchBlock; }, 120));
    }
    app->Step(1);
    EXPECT_EQ(screen->getCurPage(), n - 1);
    ExpectPicturesInView("after two slides to the left");

    engine::TextureLoader::SetWaitAtDraw(false);
    UI_Gallery::Instance()->Event_ReturnHome();
    ASSERT_TRUE(fadeTo(ED::FlowState::Main));
    engine::TextureLoader::SetWaitAtDraw(true);
    app->Step(1);
    onMain("after the gallery");
}

TEST_F(AtlasResidencyFlowTest, ARunHoldsItsAtlasesAndLetsTheMainScreensGo) {
    ASSERT_TRUE(app->LoadScene("InGame"));
    app->Step(3);
    ASSERT_TRUE(InScene("InGame"));
    for (std::string_view name : GLOBAL::getSceneAtlas("InGame"))
        EXPECT_TRUE(Resident(name)) << name << " is not there in a run";
    // Every box frame and every height's background may be drawn in a run.
    for (const char* name : {"Atlas_Box", "Background Atlas"})
        for (const auto& page : GLOBAL::getAtlasLoaded(name)->pages())
            EXPECT_TRUE(page->resident()) << page->name() << " waits for its first use in the run";
    EXPECT_FALSE(Resident("Main Atlas")) << "the main screen's own atlas stayed through a run";
    for (const std::string& name : GalleryAtlases())
        EXPECT_FALSE(Resident(name)) << name;
}
