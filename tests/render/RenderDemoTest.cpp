// The demo scene drawn offscreen and compared with the reference picture
// looked at by a person. To make a new reference after a deliberate change:
//   skyhop --headless --scene RenderDemo --frames 3 --size 270x480 --screenshot tests/render/RenderDemo.png
// and look at it before committing it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class RenderDemoTest : public ::testing::Test {
protected:
    Frame Render(const std::string& scene, int frames = 3) {
        engine::HeadlessApp::Config config;
        config.dataDir = m_data.path();
        const char* assets = std::getenv("SKYHOP_ASSETS");
        EXPECT_TRUE(assets) << "SKYHOP_ASSETS must name the built resource folder";
        if (!assets)
            return {};
        config.assetsDir = assets;
        config.width = kWidth;
        config.height = kHeight;
        config.render = true;
        engine::HeadlessApp app(config);
        EXPECT_TRUE(app.rendering())
            << "no offscreen context: EGL surfaceless on Mesa is needed (see the log)";
        if (!app.rendering())
            return {};
        content::RegisterAll();
        content::demo::RegisterAll();
        EXPECT_TRUE(app.LoadScene(scene));
        app.Step(frames);
        m_stats = engine::RenderPipeline::lastFrameStats();
        return rendertest::ReadFrame(app);
    }

    testsupport::TempDir m_data;
    engine::RenderStats m_stats;
};

TEST_F(RenderDemoTest, MatchesTheReferencePicture) {
    const Frame f = Render("RenderDemo");
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    rendertest::ExpectAPicture(f);
    rendertest::ExpectMatchesReference(f, "RenderDemo");
}

TEST_F(RenderDemoTest, DrawsTheSceneInFewBatches) {
    Render("RenderDemo");
    // Three atlases, three materials and the mask's stencil states: a handful
    // of draw calls, far fewer than the eighteen sprites.
    EXPECT_GE(m_stats.quads, 15) << "draw calls " << m_stats.drawCalls;
    EXPECT_GT(m_stats.drawCalls, 0);
    EXPECT_LT(m_stats.drawCalls, m_stats.quads / 2);
}

}  // namespace
