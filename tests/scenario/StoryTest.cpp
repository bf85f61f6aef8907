// The story scene, launched on its own as a developer would, on the built
// resources and a fresh data folder, stepped 60 frames a second. The main
// scene is whatever "Main" is registered; while none is, a bare stand-in
// takes its place so that the arrival there can be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/screens/StoryManager.h"
#include "game/screens/StoryText.h"
#include "game/tables/TableMgr.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace {

using Episode = StoryManager::Episode;
constexpr double kFrame = 1.0 / 60.0;

int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds / kFrame));
}

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        testsupport::ResetPlayState();
        content::RegisterAll();
        if (!engine::SceneManager::HasScene("Main"))
            engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        c.frameSeconds = kFrame;
        app = std::make_unique<engine::HeadlessApp>(c);
    }

    void TearDown() override {
        app.reset();
        testsupport::ResetPlayState();
    }

    void Open(ED::LanguageType language = ED::LanguageType::English) {
        Account::Instance()->setLanguage(language);
        ASSERT_TRUE(app->LoadScene("Story"));
        ASSERT_TRUE(app->StepUntil([] { return GLOBAL::eFlowState == ED::FlowState::Story; }, 10));
        story = StoryManager::Instance();
        ASSERT_TRUE(story);
    }

    static bool InMain() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == "Main";
    }
    bool Waiting() const { return !story->isPlay && !story->isNextScene; }
    // Steps until the tale waits at `step`; false when it never does.
    bool StepToWait(Episode step, int maxFrames = Frames(80.0)) {
        return app->StepUntil([&] { return story->ep == step && Waiting(); }, maxFrames);
    }
    int ShownSet() const {
        int shown = -1;
        for (size_t i = 0; i < story->list_objEP.size(); ++i)
            if (story->list_objEP[i] && story->list_objEP[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two episode sets are shown";
                shown = static_cast<int>(i) + 1;
            }
        return shown;
    }
    std::string Caption() const { return story->stroyText->txt_script->text(); }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
    // Frames from now until the main scene is the active one.
    int FramesToMain(int maxFrames) {
        int n = 0;
        while (!InMain() && n < maxFrames) {
            app->Step();
            ++n;
        }
        return InMain() ? n : -1;
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    StoryManager* story = nullptr;
};

TEST_F(StoryTest, AutomaticModeTellsTheWholeTaleAndArrivesAtTheMainScene) {
    Open();
    EXPECT_TRUE(story->isAuto);
    EXPECT_FALSE(Shown(story->obj_next));
    EXPECT_TRUE(Shown(story->obj_auto[1]));
    EXPECT_FALSE(Shown(story->obj_auto[0]));
    EXPECT_TRUE(story->ani_story->IsPlaying("ani_story_ep1_start"));

    // Every step in order; the clips each step plays; how long each opening waits.
    std::vector<std::string> clips;
    std::vector<int> steps;
    std::vector<int> waits;
    int waitStart = -1;
    Episode last = Episode::START;
    int frames = 0;
    while (!InMain() && frames < Frames(90.0)) {
        if (story && StoryManager::HasInstance()) {
            if (story->ep != last) {
                last = story->ep;
                steps.push_back(static_cast<int>(last));
                for (const char* name : {"ani_story_ep1_start", "ani_story_ep1_end", "ani_story_ep2_start",
                                         "ani_story_white_fadeIn", "ani_story_ep3_start", "ani_story_ep3_end",
                                         "ani_story_ep5_start", "ani_story_ep6_start", "ani_story_ep6_end",
                                         "ani_story_ep7_start", "ani_story_ep7_end", "ani_story_ep8_start",
                                         "ani_story_ep8_end", "ani_story_ep9_start"})
                    if (story->ani_story->IsPlaying(name))
                        clips.push_back(name);
                if (waitStart >= 0) {
                    waits.push_back(frames - waitStart);
                    waitStart = -1;
                }
            }
            if (waitStart < 0 && Waiting())
                waitStart = frames;
            // The steps without a clip wait at once, on the set the episode before switched on.
            if (Waiting() &&
                (last == Episode::EP4_START || last == Episode::EP5_START || last == Episode::EP6_START)) {
                EXPECT_EQ(ShownSet(), static_cast<int>(last) / 2 + 1);
            }
        }
        app->Step();
        ++frames;
        if (InMain())
            story = nullptr;
    }
    ASSERT_TRUE(InMain()) << "the tale never ended";
    std::vector<int> expectedSteps;
    for (int s = 0; s <= static_cast<int>(Episode::EP9_END); ++s)
        expectedSteps.push_back(s);
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_EQ(clips,
              (std::vector<std::string>{"ani_story_ep1_start", "ani_story_ep1_end", "ani_story_ep2_start",
                                        "ani_story_white_fadeIn", "ani_story_ep3_start", "ani_story_ep3_end",
                                        "ani_story_ep5_start", "ani_story_ep6_start", "ani_story_ep6_end",
                                        "ani_story_ep7_start", "ani_story_ep7_end", "ani_story_ep8_start",
                                        "ani_story_ep8_end", "ani_story_ep9_start"}));
    // Nine openings, each waiting three seconds (to the frame) before going on.
    ASSERT_EQ(waits.size(), 9u);
    for (int w : waits)
        EXPECT_NEAR(w, Frames(StoryManager::kAutoDelay), 1);
    const double seconds = frames * kFrame;
    EXPECT_GE(seconds, 40.0);
    EXPECT_LE(seconds, 70.0);
}

TEST_F(StoryTest, TheNextButtonIsIgnoredWhileAClipPlaysAndAdvancesWhenTheTaleWaits) {
    Open();
    story->SetAuto();  // off: the player advances by hand
    ASSERT_FALSE(story->isAuto);
    app->Step(10);
    ASSERT_TRUE(story->isPlay);
    story->NextEpisode();
    EXPECT_EQ(story->ep, Episode::EP1_START);
    EXPECT_TRUE(story->ani_story->IsPlaying("ani_story_ep1_start"));

    ASSERT_TRUE(StepToWait(Episode::EP1_START));
    EXPECT_TRUE(Shown(story->obj_next));
    // The opening ends with the pop of the heart and the confetti.
    EXPECT_TRUE(story->list_tweens[0]->enabled());
    EXPECT_TRUE(story->list_partiels[0]->IsAlive());
    // Without the automatic mode nothing moves on by itself.
    app->Step(Frames(5.0));
    EXPECT_EQ(story->ep, Episode::EP1_START);
    story->NextEpisode();
    EXPECT_EQ(story->ep, Episode::EP1_END);
    EXPECT_FALSE(Shown(story->obj_next));
    // An episode's end runs straight on into the next opening on the next set.
    ASSERT_TRUE(StepToWait(Episode::EP2_START, Frames(10.0)));
    EXPECT_EQ(ShownSet(), 2);
}

TEST_F(StoryTest, SwitchingAutomaticModeOffDuringTheCountdownStopsIt) {
    Open();
    ASSERT_TRUE(StepToWait(Episode::EP1_START));
    ASSERT_TRUE(story->cor_auto);
    EXPECT_FALSE(Shown(story->obj_next));
    app->Step(Frames(2.0));
    story->SetAuto();
    EXPECT_FALSE(story->isAuto);
    EXPECT_TRUE(Shown(story->obj_next));
    EXPECT_TRUE(Shown(story->obj_auto[0]));
    EXPECT_FALSE(Shown(story->obj_auto[1]));
    app->Step(Frames(4.0));
    EXPECT_EQ(story->ep, Episode::EP1_START) << "the stopped countdown still advanced";

    // Back on while the tale waits: a fresh three-second countdown.
    story->SetAuto();
    EXPECT_FALSE(Shown(story->obj_next));
    app->Step(Frames(2.9));
    EXPECT_EQ(story->ep, Episode::EP1_START);
    app->Step(Frames(0.2));
    EXPECT_EQ(story->ep, Episode::EP1_END);
}

TEST_F(StoryTest, TheSkipButtonReturnsToTheMainScreenOnePointTwoSecondsLater) {
    Open();
    app->Step(Frames(1.0));
    // A tap on the skip button, top right (pixels count up from the bottom).
    app->Tap({930.f, 1820.f});
    app->Step(3);
    ASSERT_TRUE(story->isNextScene) << "the tap did not reach the skip button";
    EXPECT_TRUE(GLOBAL::bIsSceneMove);
    EXPECT_FALSE(Shown(story->obj_skip));
    EXPECT_FALSE(Shown(story->obj_next));
    EXPECT_FALSE(Shown(story->obj_auto[0]) || Shown(story->obj_auto[1]));
    // Leaving is final: nothing advances, toggles or skips again.
    const Episode at = story->ep;
    story->NextEpisode();
    story->SetAuto();
    story->AnimationFinish();
    EXPECT_EQ(story->ep, at);
    EXPECT_TRUE(story->isAuto);
    const int frames = FramesToMain(Frames(5.0));
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames * kFrame, StoryManager::kSkipLeaveDelay, 2.5 * kFrame);
}

TEST_F(StoryTest, ASkippedTaleFadesItsCaptionBoxWithTheSceneToWhite) {
    Open();
    app->Step(Frames(1.0));
    story->EnableTextScript();
    engine::CanvasGroup* box = story->stroyText->cg_textScript.get();
    ASSERT_TRUE(box && box->gameObject()->activeSelf());
    story->Skip();
    // Half-way through the scene's fade the box is half gone, not standing on the white.
    app->Step(Frames(0.4));
    const float white = story->sp_white->color().a;
    EXPECT_GT(white, 0.3f);
    EXPECT_LT(white, 0.7f);
    EXPECT_NEAR(box->alpha(), 1.f - white, 0.1f);
    app->Step(Frames(0.5));
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

TEST_F(StoryTest, TheNaturalEndTypesTheLastCaptionAndLeavesThreeAndAHalfSecondsAfterTheLastStep) {
    Open();
    ASSERT_TRUE(StepToWait(Episode::EP9_START));
    story->SetAuto();  // off, so the last step comes exactly when asked for
    story->NextEpisode();
    EXPECT_EQ(story->ep, Episode::EP9_END);
    EXPECT_TRUE(story->isNextScene);
    // No control is left over the white fade, since none would answer.
    EXPECT_FALSE(Shown(story->obj_skip) || Shown(story->obj_next));
    EXPECT_FALSE(Shown(story->obj_auto[0]) || Shown(story->obj_auto[1]));
    app->Step(Frames(1.0 + 2.0 + 0.1));
    EXPECT_EQ(Caption(), "Let\u2019s get in on\u2026");
    const int frames = Frames(3.1) + FramesToMain(Frames(3.0));
    // Each of the three waits ends on the first frame past it, and the load
    // takes the frame after.
    EXPECT_NEAR(frames * kFrame, 3.5, 4.5 * kFrame);
}

TEST_F(StoryTest, TheBackKeySkipsOnceAndASecondPressIsIgnored) {
    Open();
    app->Step(Frames(0.5));
    app->PressBack();
    app->Step(2);
    ASSERT_TRUE(story->isNextScene);
    app->Step(Frames(0.5));
    app->PressBack();
    app->Step(2);
    EXPECT_FALSE(InMain());
    // The first press alone decides when the main scene comes: 1.2 s after it.
    const int frames = Frames(0.5) + 4 + FramesToMain(Frames(3.0));
    EXPECT_NEAR(frames * kFrame, StoryManager::kSkipLeaveDelay, 3.5 * kFrame);
}

TEST_F(StoryTest, TypingShowsHalfTheCaptionAfterHalfItsTime) {
    Open();
    story->ani_story->Stop();  // no clip calls for captions meanwhile
    StoryText* text = story->stroyText.get();
    ASSERT_EQ(text->list_text[5], "Why he is different from me?");
    ASSERT_EQ(StoryText::LengthUtf16(text->list_text[5]), 28u);
    text->EnableText(true);
    story->TextScript(5);
    app->Step(Frames(0.5));
    EXPECT_EQ(Caption(), "Why he is diff");
    app->Step(Frames(0.5));
    EXPECT_EQ(Caption(), "Why he is different from me?");
}

TEST(StoryTextUnits, PrefixesCountUtf16UnitsAndKeepSurrogatePairsWhole) {
    struct Case {
        std::string text;
        size_t units;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"Let\u2019s", 4, "Let\u2019"},
        {"\u30ad\u30e5\u30fc\u30d6", 2, "\u30ad\u30e5"},
        {"a\U0001F31Fb", 2, "a"},
        {"a\U0001F31Fb", 3, "a\U0001F31F"},
        {"abc", 10, "abc"},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoryText::PrefixUtf16(c.text, c.units), c.prefix);
    }
    EXPECT_EQ(StoryText::LengthUtf16("a\U0001F31Fb"), 4u);
    EXPECT_EQ(StoryText::LengthUtf16("Let\u2019s get in on\u2026"), 16u);
}

TEST_F(StoryTest, TypingRoundsHalfWayCountsToEven) {
    Open();
    story->ani_story->Stop();
    StoryText* text = story->stroyText.get();
    // Half a second of a one-second typing: 2.5 of 5 units shows 2, 1.5 of 3 shows 2.
    for (auto [caption, expected] : {std::pair<std::string, std::string>{"abcde", "ab"}, {"abc", "ab"}}) {
        text->list_text[0] = caption;
        app->SetFrameSeconds(0.5);
        text->TypingText(0, 1.f, false);
        app->Step();
        EXPECT_EQ(Caption(), expected) << caption;
    }
}

TEST_F(StoryTest, CaptionsComeFromTheStringTableInThePlayersLanguage) {
    Open();
    const std::vector<std::string> english = {
        "Flexibility.",
        " Righteousness.",
        " Paranoid.",
        " Selfish.",
        "\nWE ARE CUBELETs !",
        "Why he is different from me?",
        "Let\u2019s get on and move!",
        "It\u2019s super cozy to be together~",
        "[Chaos, Uproar]",
        "[CUBELETs became a CUBENET !]",
        "OMG! That\u2019s So Huge Planet!",
        "Let\u2019s go inside!",
        "WE ARE BREAKING DOWN!!!!",
        "[The Cubenet passed through the clouds and mutated again]",
        "[And It is the beginning of SKYHOP]",
        "Let\u2019s get in on\u2026",
    };
    for (size_t i = 0; i < english.size(); ++i)
        EXPECT_EQ(story->stroyText->list_text[i], english[i]) << "caption " << i;

    for (ED::LanguageType language : {ED::LanguageType::Korean, ED::LanguageType::Japanese,
                                      ED::LanguageType::China_S, ED::LanguageType::China_T}) {
        Account::Instance()->setLanguage(language);
        story->stroyText->setUp();
        for (size_t i = 0; i < english.size(); ++i) {
            const std::string& caption = story->stroyText->list_text[i];
            EXPECT_FALSE(caption.empty()) << EnumName(language) << " caption " << i;
            EXPECT_NE(caption, english[i]) << EnumName(language) << " caption " << i << " is not translated";
        }
    }
}

}  // namespace
