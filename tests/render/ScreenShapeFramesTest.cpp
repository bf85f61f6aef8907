// The main screen, the options, the gallery, a run and the story on the shapes of screen
// other than the 9:16 reference, drawn offscreen and compared with reference
// pictures looked at by a person: a tall phone (1170 x 2532), the same phone
// with its notch and home bar, and a 3:4 tablet (1536 x 2048). The world
// reaches every edge, with no black bars, and the interface keeps the
// reference's layout inside the safe area. The options are the page's, with
// their file buttons.
//
// To make new references after a deliberate change, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='*ScreenShapeFramesTest.*'
// and look at tests/render/Shape_*.png before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameFrames.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/render/Screen.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/InGameMgr.h"
#include "game/play/UI_InGame.h"
#include "game/screens/Popup_Option.h"
#include "game/screens/UI_Gallery.h"
#include "game/shell/MainMgr.h"
#include "game/shell/SceneMgr.h"
#include "render/FrameCompare.h"

namespace {

using rendertest::Frame;

struct Shape {
    const char* name;
    int width, height;
    engine::ScreenInsets insets;
};

// The page's device: it hands the player files, so the options show their file buttons.
class PageDevice : public engine::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    bool canTransferFiles() const override { return true; }
};

class ScreenShapeFramesTest : public rendertest::GameFrames<::testing::TestWithParam<Shape>> {
protected:
    void SetUp() override {
        StartGame(7, GetParam().width, GetParam().height);
        engine::Screen::SetSafeAreaInsets(GetParam().insets);
    }
    void TearDown() override {
        if (appDevice)
            engine::Device::Set(appDevice);
        rendertest::GameFrames<::testing::TestWithParam<Shape>>::TearDown();
        engine::Screen::SetSafeAreaInsets({});
    }

    void OpenMain() {
        ASSERT_TRUE(m_app->LoadScene("Main"));
        ASSERT_TRUE(
            m_app->StepUntil([] { return MainMgr::HasInstance() && MainMgr::Instance()->IsStarted(); }, 900));
        for (PopupType kind : UIPopupMgr::kBackKeyOrder)
            UIPopupMgr::Instance()->ClosePopup(kind);
        m_app->Step(20);
    }

    engine::DeviceServices* appDevice = nullptr;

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
    OpenMain();
    Expect("Main");
}

TEST_P(ScreenShapeFramesTest, ThePagesOptions) {
    PageDevice page(m_data.path());
    appDevice = &engine::Device::Get();
    engine::Device::Set(&page);
    OpenMain();
    auto* option = UIPopupMgr::Instance()->setShowPopup<Popup_Option>(PopupType::Option);
    ASSERT_NE(option, nullptr);
    option->setPlay();
    m_app->Step(40);
    Expect("Options");
    engine::Device::Set(appDevice);
    appDevice = nullptr;
}

TEST_P(ScreenShapeFramesTest, TheGallery) {
    OpenMain();
    SceneMgr::Instance()->setFlow(ED::FlowState::Gallery, nullptr);
    ASSERT_TRUE(
        m_app->StepUntil([] { return UI_Gallery::HasInstance() && UI_Gallery::Instance()->m_bIsPlay; }, 600));
    m_app->Step(40);
    Expect("Gallery");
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

// The story's first set, its caption up: the painted backdrop covers the
// whole screen, never the scene's dark ground above and below it.
TEST_P(ScreenShapeFramesTest, TheStory) {
    ASSERT_TRUE(m_app->LoadScene("Story"));
    m_app->Step(240);
    const Frame f = rendertest::DrawLastFrames(*m_app, 2);
    auto ground = [&f](int x, int y) {
        const uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
        return std::abs(p[0] - 20) < 6 && std::abs(p[1] - 16) < 6 && std::abs(p[2] - 40) < 6;
    };
    int bare = 0;
    for (int x = 0; x < f.width; x += 7)
        bare += ground(x, 0) + ground(x, f.height - 1);
    EXPECT_EQ(bare, 0) << "the story's ground shows at the top or the bottom";
    Expect("Story");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeFramesTest,
                         ::testing::Values(Shape{"TallPhone", 1170, 2532, {}},
                                           // 390 x 844 points at 3: a notch of 47 points, a home bar of 34.
                                           Shape{"NotchedPhone", 1170, 2532, {0, 141, 0, 102}},
                                           Shape{"Tablet", 1536, 2048, {}}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
