// The demo scene drawn offscreen and compared with the reference picture
// looked at by a person. To make a new reference after a deliberate change:
//   skyhop --headless --scene RenderDemo --frames 3 --size 270x480 --screenshot tests/render/RenderDemo.png
// and look at it before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "content/ContentRegistry.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
// llvmpipe is exact from run to run; the margins absorb other rasterisers'
// rounding along edges and in filtered texels.
constexpr int kChannelTolerance = 24;
constexpr double kMaxDifferingShare = 0.01;

std::filesystem::path ReferencePath() {
    return std::filesystem::path(__FILE__).parent_path() / "RenderDemo.png";
}

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class RenderDemoTest : public ::testing::Test {
protected:
    Frame Render(const std::string& scene, int frames = 3) {
        engine::HeadlessApp::Config config;
        config.dataDir = m_data.path();
        const char* assets = std::getenv("SKYHOP_ASSETS");
        EXPECT_TRUE(assets) << "SKYHOP_ASSETS must name the built resource folder";
        if (!assets) return {};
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
        EXPECT_TRUE(app.LoadScene(scene));
        app.Step(frames);
        m_stats = engine::RenderPipeline::lastFrameStats();
        Frame f;
        f.rgba = app.ReadPixels(f.width, f.height);
        return f;
    }

    testsupport::TempDir m_data;
    engine::RenderStats m_stats;
};

// Fails on a frame of one flat colour, a frame that is mostly one colour
// (a camera that drew nothing over its clear) or a frame with hardly any colours.
void ExpectAPicture(const Frame& f) {
    ASSERT_EQ(f.rgba.size(), static_cast<size_t>(f.width) * f.height * 4);
    std::map<uint32_t, int> counts;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        const uint32_t c = (uint32_t(f.rgba[i]) << 16) | (uint32_t(f.rgba[i + 1]) << 8) | f.rgba[i + 2];
        ++counts[c];
    }
    int most = 0;
    for (auto& [c, n] : counts)
        most = std::max(most, n);
    const int pixels = f.width * f.height;
    EXPECT_GT(counts.size(), 200u) << "the frame has almost no colours";
    EXPECT_LT(most, pixels / 3) << "one colour covers a third of the frame: blank or broken";
}

TEST_F(RenderDemoTest, MatchesTheReferencePicture) {
    const Frame f = Render("RenderDemo");
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    ExpectAPicture(f);

    auto reference = engine::Texture::LoadPNG(ReferencePath(), true);
    ASSERT_TRUE(reference) << "no reference picture at " << ReferencePath();
    const auto& ref = reference->GetPixels();
    ASSERT_EQ(reference->width(), kWidth);
    ASSERT_EQ(reference->height(), kHeight);

    int differing = 0;
    int worst = 0;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(f.rgba[i + c]) - int(ref[i + c])));
        worst = std::max(worst, d);
        if (d > kChannelTolerance)
            ++differing;
    }
    const double share = static_cast<double>(differing) / (kWidth * kHeight);
    if (share > kMaxDifferingShare) {
        const auto out = std::filesystem::temp_directory_path() / "RenderDemo.actual.png";
        engine::ScreenCapture::WritePNG(out, f.width, f.height, f.rgba);
        ADD_FAILURE() << differing << " pixels (" << share * 100 << " %) differ by more than "
                      << kChannelTolerance << " (worst " << worst << "); this frame is in " << out;
    }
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
