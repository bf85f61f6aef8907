// The story drawn offscreen at 1080 × 1920 in the middle of episodes 1, 5 and
// 9 with their captions, in English and in Japanese, each reached by letting
// the automatic mode tell the tale (fixed frame length) and compared with a
// reference picture looked at by a person. Only the last frames are drawn.
//
// New references after a deliberate change to the scene, its clips or its
// art, from the build folder:
//   SKYHOP_ASSETS=$PWD/assets SKYHOP_WRITE_REFERENCES=1 ./test_render_frames
//   --gtest_filter='StoryFramesTest.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "GameFrames.h"
#include "content/ContentRegistry.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/screens/StoryManager.h"
#include "render/FrameCompare.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

struct Moment {
    const char* name;
    double seconds;  // into the tale, in automatic mode
    int episode;     // the set shown then
};

// Each while its opening waits, the caption complete.
constexpr Moment kMoments[] = {{"Ep1", 6.0, 1}, {"Ep5", 31.5, 5}, {"Ep9", 63.0, 9}};

class StoryFramesTest : public rendertest::GameFrames<::testing::TestWithParam<ED::LanguageType>> {
protected:
    void SetUp() override { StartGame(7); }
};

TEST_P(StoryFramesTest, EpisodesOneFiveAndNineWithTheirCaptions) {
    const ED::LanguageType language = GetParam();
    Account::Instance()->setLanguage(language);
    ASSERT_TRUE(m_app->LoadScene("Story"));
    double now = 0.0;
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        const int undrawn = static_cast<int>((m.seconds - now) * 60.0) - 2;
        m_app->SetRendering(false);
        m_app->Step(undrawn);
        ASSERT_TRUE(m_app->SetRendering(true));
        m_app->Step(2);
        now = m.seconds;
        StoryManager* story = StoryManager::Instance();
        ASSERT_TRUE(story->list_objEP[static_cast<size_t>(m.episode - 1)]->activeSelf());
        const rendertest::Frame frame = rendertest::ReadFrame(*m_app);
        rendertest::ExpectAPicture(frame);
        rendertest::ExpectMatchesReference(frame, std::string("Story_") + m.name + "_" +
                                                      (language == ED::LanguageType::Japanese ? "ja" : "en"));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryFramesTest,
                         ::testing::Values(ED::LanguageType::English, ED::LanguageType::Japanese),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

}  // namespace
