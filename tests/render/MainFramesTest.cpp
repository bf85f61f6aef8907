// The start scene's logo and the main screen with each of the two units,
// drawn offscreen at 1080 × 1920 and compared with reference pictures looked
// at by a person. Everything before the last frames runs without graphics.
//
// To make new references after a deliberate change to these scenes or their
// art, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='MainFramesTest.*'
// and look at tests/render/Begin_Logo.png and Main_*.png before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GameFrames.h"
#include "content/ContentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/UIPopupMgr.h"
#include "game/screens/UI_Main.h"
#include "game/shell/BeginMgr.h"
#include "game/shell/MainMgr.h"
#include "render/FrameCompare.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDrawnFrames = 2;

class MainFramesTest : public rendertest::GameFrames<::testing::Test> {
protected:
    void SetUp() override {
        StartGame(3);
        if (HasFatalFailure())
            return;
    }

    // The main scene started on its own, its title and entrance over, with
    // nothing in front of it.
    void OpenMainScreen() {
        ASSERT_TRUE(m_app->LoadScene("Main"));
        ASSERT_TRUE(
            m_app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900));
        for (PopupType kind : UIPopupMgr::kBackKeyOrder)
            UIPopupMgr::Instance()->ClosePopup(kind);
    }

    Frame Draw() { return rendertest::DrawLastFrames(*m_app, kDrawnFrames); }
    static void ExpectReference(const Frame& f, const std::string& name) {
        rendertest::ExpectReference(f, name, kWidth, kHeight);
    }
};

TEST_F(MainFramesTest, TheLogo) {
    ASSERT_TRUE(m_app->LoadScene("Begin"));
    ASSERT_TRUE(m_app->StepUntil(
        [] {
            auto* begin = engine::FindObjectOfType<BeginMgr>();
            return begin && begin->IsLoaded();
        },
        600));
    // The emblem has bounced in and the name has risen under it.
    m_app->Step(70);
    ExpectReference(Draw(), "Begin_Logo");
}

TEST_F(MainFramesTest, TheMainScreenWithTheNormalUnit) {
    OpenMainScreen();
    m_app->Step(20);
    ExpectReference(Draw(), "Main_Normal");
}

TEST_F(MainFramesTest, TheMainScreenWithTheSpecialUnit) {
    OpenMainScreen();
    MainMgr::Instance()->m_scrMainUI->Event_Change_Unit();
    m_app->Step(100);
    ExpectReference(Draw(), "Main_Special");
}

}  // namespace
