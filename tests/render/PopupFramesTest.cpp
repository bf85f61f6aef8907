// The dialogs drawn offscreen at 1080 × 1920 over the demo screen with its
// menu bar, each compared with a reference picture looked at by a person: the
// settings in Japanese and in English, the quit question, and the desktop
// leaderboard.
//
// To make new references after a deliberate change, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='PopupFramesTest.*'
// and look at each tests/render/Popup_*.png before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using rendertest::Frame;

class PopupFramesTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(PopupFramesTest, MatchesTheReferencePicture) {
    const auto [scene, reference] = GetParam();
    const char* assets = std::getenv("SKYHOP_ASSETS");
    ASSERT_TRUE(assets) << "SKYHOP_ASSETS must name the built resource folder";
    testsupport::TempDir data;
    engine::HeadlessApp::Config config;
    config.dataDir = data.path();
    config.assetsDir = assets;
    config.width = 1080;
    config.height = 1920;
    config.render = true;
    engine::HeadlessApp app(config);
    ASSERT_TRUE(app.rendering()) << "no offscreen context: EGL surfaceless on Mesa is needed (see the log)";
    content::RegisterAll();
    content::demo::RegisterAll();
    ASSERT_TRUE(app.LoadScene(scene));
    app.Step(3);
    const Frame f = rendertest::ReadFrame(app);
    rendertest::ExpectAPicture(f);
    rendertest::ExpectMatchesReference(f, reference);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PopupFramesTest,
                         ::testing::Values(std::make_pair("PopupDemo_Option_Japanese",
                                                          "Popup_Option_Japanese"),
                                           std::make_pair("PopupDemo_Option_English", "Popup_Option_English"),
                                           std::make_pair("PopupDemo_Quit", "Popup_Quit"),
                                           std::make_pair("PopupDemo_Leaderboard", "Popup_Leaderboard")),
                         [](const auto& info) { return std::string(info.param.second); });

}  // namespace
