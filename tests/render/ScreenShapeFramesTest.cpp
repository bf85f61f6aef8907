// The main screen and a run on the shapes of screen other than the 9:16
// reference, drawn offscreen and compared with reference pictures looked at
// by a person: a tall phone (1170 x 2532) and a 3:4 tablet (1536 x 2048). The
// world reaches every edge, with no black bars, and the interface keeps the
// reference's layout.
//
// To make new references after a deliberate change, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='*ScreenShapeFramesTest.*'
// and look at tests/render/Shape_*.png before committing them.
#include <gtest/gtest.h>

#include <string>

#include "GameFrames.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/InGameMgr.h"
#include "game/play/UI_InGame.h"
#include "game/shell/MainMgr.h"
#include "render/FrameCompare.h"

namespace {

using rendertest::Frame;

struct Shape {
    const char* name;
    int width, height;
};

class ScreenShapeFramesTest : public rendertest::GameFrames<::testing::TestWithParam<Shape>> {
protected:
    void SetUp() override { StartGame(7, GetParam().width, GetParam().height); }

    void Expect(const std::string& what) {
        const Frame f = rendertest::DrawLastFrames(*m_app, 2);
        // No black rows at the top or the bottom, no black columns at the sides.
        ASSERT_EQ(f.rgba.size(), static_cast<size_t>(f.width) * f.height * 4);
        auto black = [&f](int x, int y) {
            const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
            return p[0] < 8 && p[1] < 8 && p[2] < 8;
        };
        for (int x = 0; x < f.width; x += 7) {
            EXPECT_FALSE(black(x, 0)) << "black at the top, x " << x;
            EXPECT_FALSE(black(x, f.height - 1)) << "black at the bottom, x " << x;
        }
        for (int y = 0; y < f.height; y += 7) {
            EXPECT_FALSE(black(0, y)) << "black at the left, y " << y;
            EXPECT_FALSE(black(f.width - 1, y)) << "black at the right, y " << y;
        }
        rendertest::ExpectReference(f, std::string("Shape_") + GetParam().name + "_" + what, GetParam().width,
                                    GetParam().height);
    }
};

TEST_P(ScreenShapeFramesTest, TheMainScreen) {
    ASSERT_TRUE(m_app->LoadScene("Main"));
    ASSERT_TRUE(
        m_app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900));
    for (PopupType kind : UIPopupMgr::kBackKeyOrder)
        UIPopupMgr::Instance()->ClosePopup(kind);
    m_app->Step(20);
    Expect("Main");
}

TEST_P(ScreenShapeFramesTest, ARunMidPlay) {
    ASSERT_TRUE(m_app->LoadScene("InGame"));
    ASSERT_TRUE(m_app->StepUntil(
        [] {
            return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
                   GLOBAL::eInGameState == ED::InGameState::Ready;
        },
        600));
    InGameMgr::Instance()->m_scrUI->Event_Test_Auto();
    ASSERT_TRUE(m_app->StepUntil([] { return InGameMgr::Instance()->m_nCurLandingBoxIndex >= 12; }, 3600));
    Expect("Run");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeFramesTest,
                         ::testing::Values(Shape{"TallPhone", 1170, 2532}, Shape{"Tablet", 1536, 2048}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
