// The demo scene drawn offscreen and compared with the reference picture
// looked at by a person. To make a new reference after a deliberate change:
//   skyhop --headless --scene RenderDemo --frames 3 --size 270x480 --screenshot tests/render/RenderDemo.png
// and look at it before committing it.
#include <gtest/gtest.h>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "render/FrameCompare.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using rendertest::Frame;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

class RenderDemoTest : public ::testing::Test {
protected:
    // `instancing`: how upright rectangles go to the device (-1: as the device chose).
    Frame Render(const std::string& scene, int frames = 3, int instancing = -1) {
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
        if (instancing >= 0) {
            engine::GraphicsDevice::SetQuadInstancing(instancing == 1);
            EXPECT_EQ(engine::GraphicsDevice::quadInstancing(), instancing == 1);
        }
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

// Sprites, glyphs and interface images sent as one instance each must give
// the very pixels their vertices give, over frames that redraw only what
// moved as well: scenes of rectangles, nine-sliced and filled meshes, masks,
// text and thousands of moving sprites.
TEST_F(RenderDemoTest, InstancedRectanglesGiveThePixelsOfTheirVertices) {
    // Not the render demo: two of its first frames in one process differ now
    // and then by a few pixels even drawn the same way, which its reference
    // picture's margin allows but this exact comparison cannot.
    for (const char* scene : {"ToolkitDemo", "PopupDemo_Option_Japanese", "PeerBench"}) {
        // The game's scenes leave its process-wide state (its atlases) behind.
        const Frame byVertices = Render(scene, 4, 0);
        testsupport::ResetPlayState();
        const int callsByVertices = m_stats.drawCalls;
        const Frame byInstances = Render(scene, 4, 1);
        testsupport::ResetPlayState();
        ASSERT_EQ(byVertices.rgba.size(), static_cast<size_t>(kWidth) * kHeight * 4) << scene;
        rendertest::ExpectAPicture(byInstances);
        size_t differing = 0;
        for (size_t i = 0; i < byVertices.rgba.size(); ++i)
            differing += byVertices.rgba[i] != byInstances.rgba[i];
        EXPECT_EQ(differing, 0u) << scene;
        // A batch of rectangles and meshes is drawn in runs of each: never fewer calls.
        EXPECT_GE(m_stats.drawCalls, callsByVertices) << scene;
    }
}

}  // namespace
