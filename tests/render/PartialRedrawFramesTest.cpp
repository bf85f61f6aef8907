// The game's own screens drawn frame after frame redrawing only what changed
// give, pixel for pixel, the frames that drawing each one whole gives: the
// same run with the same seed, once each way.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GameFrames.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/RenderPipeline.h"
#include "render/FrameCompare.h"

namespace {

using rendertest::Frame;

constexpr int kEvery = 25;

struct Screen {
    const char* scene;
    int frames;  // the story opens with a fade over all of it first
};

class PartialRedrawFramesTest : public rendertest::GameFrames<::testing::TestWithParam<Screen>> {
protected:
    struct Run {
        std::vector<Frame> frames;
        int partialFrames = 0;  // drawn, but not whole
    };

    Run Play(bool partial) {
        Run run;
        StartGame(5);
        if (HasFatalFailure())
            return run;
        EXPECT_TRUE(m_app->LoadScene(GetParam().scene));
        EXPECT_TRUE(m_app->SetRendering(true));
        engine::RenderPipeline::SetPartialRedraw(partial);
        for (int i = 1; i <= GetParam().frames; ++i) {
            m_app->Step(1);
            const engine::RenderStats& stats = engine::RenderPipeline::lastFrameStats();
            if (stats.drawn && !(stats.damage == engine::RectInt{0, 0, 1080, 1920}))
                ++run.partialFrames;
            if (i % kEvery == 0)
                run.frames.push_back(rendertest::ReadFrame(*m_app));
        }
        TearDown();
        return run;
    }
};

TEST_P(PartialRedrawFramesTest, GivesTheFramesOfWholeRedraws) {
    const Run whole = Play(false);
    const Run partial = Play(true);
    ASSERT_EQ(whole.frames.size(), partial.frames.size());
    EXPECT_EQ(whole.partialFrames, 0);
    EXPECT_GT(partial.partialFrames, 0) << "no frame redrew a part: the case tests nothing";
    for (size_t i = 0; i < whole.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string((i + 1) * kEvery));
        rendertest::ExpectAPicture(partial.frames[i]);
        EXPECT_TRUE(partial.frames[i].rgba == whole.frames[i].rgba) << "the frames differ";
    }
}

// A draw that moved less than half a pixel keeps its place until it has
// moved further: the picture on screen stays within the references' margins
// of the true one, all through the story's slow zooms and drifts.
TEST_P(PartialRedrawFramesTest, ASlowMotionHeldUnderHalfAPixelStaysWithinTheMarginsOfTheTruePicture) {
    StartGame(5);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_app->LoadScene(GetParam().scene));
    ASSERT_TRUE(m_app->SetRendering(true));
    engine::RenderPipeline::SetPartialRedraw(true);
    double worst = 0.0;
    for (int i = 1; i <= GetParam().frames; ++i) {
        m_app->Step(1);
        if (i % kEvery == 0)
            worst = std::max(worst, rendertest::ExpectLikeAWholeRedraw(*m_app, "frame " + std::to_string(i)));
    }
    std::cout << GetParam().scene << ": at most " << worst * 100 << " % of the pixels differ\n";
}

INSTANTIATE_TEST_SUITE_P(Screens, PartialRedrawFramesTest,
                         ::testing::Values(Screen{"Main", 150}, Screen{"InGame", 150}, Screen{"Story", 400}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
