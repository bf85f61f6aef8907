// The main screen's world lives on behind what covers it, but costs nothing
// there: behind the gallery, which covers the whole screen, it draws no frame
// at all, and under the notice's panel its character never makes the screen
// redraw; what shows around the panel is still drawn. When the gallery goes,
// the frame that shows the main screen again shows it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GameFrames.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/shell/MainMgr.h"
#include "game/shell/MainSceneController.h"
#include "game/toolkit/SpriteAnimation.h"
#include "render/FrameCompare.h"

namespace {

using engine::RenderPipeline;
using rendertest::Frame;

class CoveredScreenFramesTest : public rendertest::GameFrames<::testing::Test> {
protected:
    void SetUp() override { StartGame(3, 540, 960); }

    // The main scene started on its own on a first start: the notice comes
    // up once the character has come in.
    void OpenMainScreen() {
        ASSERT_TRUE(m_app->LoadScene("Main"));
        ASSERT_TRUE(
            m_app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900));
        ASSERT_TRUE(m_app->SetRendering(true));
        RenderPipeline::SetPartialRedraw(true);
    }
    static MainMgr* mgr() { return MainMgr::Instance(); }
    static const engine::RenderStats& Stats() { return RenderPipeline::lastFrameStats(); }
    // The character's body frame: it steps through its idle while the world lives.
    static int BodyFrame() { return mgr()->m_scrMainController->sa_unit->frame; }
};

TEST_F(CoveredScreenFramesTest, BehindTheGalleryTheWorldDrawsNothingAndIsWholeTheFrameTheGalleryGoes) {
    OpenMainScreen();
    for (PopupType kind : UIPopupMgr::kBackKeyOrder)
        UIPopupMgr::Instance()->ClosePopup(kind);
    mgr()->m_scrMainUI->Event_Gallery();
    ASSERT_TRUE(m_app->StepUntil(
        [] { return GLOBAL::eFlowState == ED::FlowState::Gallery && !GLOBAL::bIsSceneMove; }, 120));
    m_app->Step(10);

    // Two seconds: the character breathes, the cloud dozes, none of it is seen.
    int drawn = 0;
    const int firstBody = BodyFrame();
    bool bodyMoved = false;
    for (int i = 0; i < 120; ++i) {
        m_app->Step(1);
        drawn += Stats().drawn;
        bodyMoved |= BodyFrame() != firstBody;
    }
    ASSERT_TRUE(bodyMoved) << "the world stood still behind the gallery: the case tests nothing";
    EXPECT_EQ(drawn, 0) << "the gallery at rest redrew the screen for the world behind it";

    // Home: the gallery goes under the fade's full cover, the world's atlases
    // come back meanwhile, and the world is drawn again, all of it, before
    // the fade clears.
    UI_Gallery* gallery = mgr()->m_scrGalleryUI.get();
    gallery->Event_ReturnHome();
    ASSERT_TRUE(m_app->StepUntil([&] { return !gallery->m_goRoot->activeSelf(); }, 60));
    ASSERT_TRUE(m_app->StepUntil([] { return Stats().renderersDrawn > 0; }, 600));
    EXPECT_TRUE(Stats().drawn);
    EXPECT_EQ(Stats().drawsHidden, 0);
    EXPECT_EQ(Stats().texturesNotReady, 0);
    // The fade clears over the next third of a second.
    m_app->Step(40);
    rendertest::ExpectLikeAWholeRedraw(*m_app, "the main screen back from the gallery");
}

TEST_F(CoveredScreenFramesTest, UnderTheNoticeTheCharacterNeverRedrawsButTheWorldAroundStillDoes) {
    OpenMainScreen();
    ASSERT_TRUE(UIPopupMgr::Instance()->IsEnable(PopupType::Notice)) << "a first start shows the notice";
    m_app->Step(10);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const engine::Vector3 body =
        camera->WorldToScreenPoint(mgr()->m_scrMainController->sa_unit->transform()->position());
    int drawn = 0, bodyRedrawn = 0;
    const int firstBody = BodyFrame();
    bool bodyMoved = false;
    for (int i = 0; i < 600; ++i) {
        m_app->Step(1);
        bodyMoved |= BodyFrame() != firstBody;
        if (!Stats().drawn)
            continue;
        ++drawn;
        for (const engine::RectInt& r : Stats().damageRects)
            bodyRedrawn +=
                body.x >= r.x && body.x < r.x + r.width && body.y >= r.y && body.y < r.y + r.height;
    }
    ASSERT_TRUE(bodyMoved) << "the character stood still: the case tests nothing";
    EXPECT_EQ(bodyRedrawn, 0) << "the character under the notice's panel redrew the screen";
    EXPECT_GT(drawn, 0) << "nothing around the panel moved: the dim shows the world living on";
    rendertest::ExpectLikeAWholeRedraw(*m_app, "the notice over the main screen");
}

}  // namespace
