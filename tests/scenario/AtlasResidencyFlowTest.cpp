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
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/SpriteAtlas.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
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
        for (std::string_view name : {"Story Atlas", "InGame Atlas", "Atlas_Begin"})
            EXPECT_FALSE(Resident(name)) << name << " belongs to another scene " << when;
    };
    onMain("before the gallery");

    MainMgr::Instance()->m_scrMainUI->Event_Gallery();
    // The fade holds until the pictures are decoded, however many frames that takes.
    ASSERT_TRUE(app->StepUntil(
        [] { return GLOBAL::eFlowState == ED::FlowState::Gallery && !GLOBAL::bIsSceneMove; }, 20000));
    for (const std::string& name : gallery)
        EXPECT_TRUE(Resident(name)) << name << " is not there while the gallery is open";

    UI_Gallery::Instance()->Event_ReturnHome();
    ASSERT_TRUE(app->StepUntil(
        [] { return GLOBAL::eFlowState == ED::FlowState::Main && !GLOBAL::bIsSceneMove; }, 240));
    app->Step(1);
    onMain("after the gallery");
}

TEST_F(AtlasResidencyFlowTest, ARunHoldsItsAtlasesAndLetsTheMainScreensGo) {
    ASSERT_TRUE(app->LoadScene("InGame"));
    app->Step(3);
    ASSERT_TRUE(InScene("InGame"));
    for (std::string_view name : GLOBAL::getSceneAtlas("InGame"))
        EXPECT_TRUE(Resident(name)) << name << " is not there in a run";
    EXPECT_FALSE(Resident("Main Atlas")) << "the main screen's own atlas stayed through a run";
    for (const std::string& name : GalleryAtlases())
        EXPECT_FALSE(Resident(name)) << name;
}
