/*
 * Plays the real transition clip through simulated frames and checks how far the ribbons hide the
 * screen and how often the end callback runs. Each test starts from a newly instantiated effect
 * prepared by setUp, begins a play with setPlay and advances the engine with Frames. CoversScreen
 * then judges the laid-out ribbons against the current screen size. The tests are skipped when
 * SKYHOP_ASSETS is not set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "content/ToolkitContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/toolkit/SceneMoveEffect.h"

using namespace engine;

namespace {

// The game's own transition, with the clip read from the built resources.
class SceneMoveWipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SetScreen(1080, 1920);
        const char* assets = std::getenv("SKYHOP_ASSETS");
        // A skip or a failed ASSERT ends SetUp early; googletest then leaves out the test body but
        // still runs TearDown.
        if (!assets)
            GTEST_SKIP() << "SKYHOP_ASSETS is not set";
        Resources::SetRoot(assets);
        content::RegisterSceneMoveEffectPrefab();
        GameObject* go = Prefabs::Instantiate("[Prefab]/SceneMoveEffect");
        ASSERT_NE(go, nullptr);
        effect = go->GetComponent<SceneMoveEffect>();
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->m_anim && effect->m_anim->HasClip(SceneMoveEffect::kClipName))
            << "the clip did not load from the resources";
        effect->setUp();
    }
    void TearDown() override {
        Engine::Reset();
        // A test may end at another size, such as 720 x 1280, so the usual one is put back.
        SetScreen(1080, 1920);
    }
    static void SetScreen(int w, int h) {
        Screen::SetSize(w, h);
        Input::SetScreenSize(w, h);
    }
    // Time moves in fixed steps of 1/60 second: 90 frames are 1.5 seconds, 20 are a third of one.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(1.0 / 60.0);
    }

    // Whether the ribbons together hide every pixel of the screen.
    bool CoversScreen() const {
        // Corners are read only after a layout pass, so they reflect the current animation pose
        // and screen size.
        Canvas::ForceUpdateCanvases();
        std::vector<std::pair<float, float>> spans;
        for (Transform* child : effect->m_goRoot->transform()->children()) {
            if (child->gameObject()->name().rfind("Band", 0) != 0 ||
                !child->gameObject()->activeInHierarchy())
                continue;
            Vector3 c[4];
            child->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
            // A ribbon counts only if it spans the full width by itself; two that each cover half
            // a row are both dropped.
            if (c[0].x > 0.f || c[2].x < static_cast<float>(Screen::width()))
                continue;  // leaves a gap at a side
            spans.emplace_back(c[0].y, c[1].y);
        }
        // Sorted by bottom edge, the spans can be checked in one upward sweep. On a 1920-pixel
        // screen, (-10, 700), (650, 1300), (1300, 1950) raise reached to 700, 1300 and 1950, which
        // covers it; a second span starting at 701 would leave a gap.
        std::sort(spans.begin(), spans.end());
        float reached = 0.f;
        for (const auto& [bottom, top] : spans) {
            if (bottom > reached)
                return false;
            // The maximum keeps a short ribbon lying within a taller one from lowering the height
            // already reached.
            reached = std::max(reached, top);
        }
        // With no usable ribbon, as when the root is inactive, reached stays 0 and the answer is
        // false.
        return reached >= static_cast<float>(Screen::height());
    }

    SceneMoveEffect* effect = nullptr;
};

}  // namespace

TEST_F(SceneMoveWipeTest, CoveringCallsBackOnceAndLeavesTheScreenCovered) {
    int calls = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Play, [&] { ++calls; });
    Frames(1);
    EXPECT_FALSE(CoversScreen());
    EXPECT_EQ(calls, 0);
    Frames(90);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effect->IsEnable());
    EXPECT_TRUE(effect->m_goRoot->activeSelf());
    EXPECT_TRUE(CoversScreen());
    EXPECT_FLOAT_EQ(effect->m_goRoot->transform()->Find("Logo")->localScale().x, 1.f);
    // Half a second more shows that the finished play neither calls back again nor uncovers the
    // screen.
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(CoversScreen());
}

TEST_F(SceneMoveWipeTest, UncoveringStartsCoveredCallsBackOnceAndHides) {
    int calls = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Rewind, [&] { ++calls; });
    Frames(1);
    EXPECT_TRUE(CoversScreen());
    Frames(90);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(effect->IsEnable());
    EXPECT_FALSE(effect->m_goRoot->activeSelf());
    EXPECT_EQ(effect->PLAY_TYPE(), SceneMoveEffect::PlayType::Rewind);
}

TEST_F(SceneMoveWipeTest, BothDirectionsInTurnEachCallBackOnce) {
    int covered = 0, uncovered = 0;
    effect->setPlay(SceneMoveEffect::PlayType::Play, [&] { ++covered; });
    Frames(90);
    effect->setPlay(SceneMoveEffect::PlayType::Rewind, [&] { ++uncovered; });
    Frames(90);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(effect->m_goRoot->activeSelf());
}

TEST_F(SceneMoveWipeTest, SetUpDuringAPlayForgetsTheCallback) {
    for (auto type : {SceneMoveEffect::PlayType::Play, SceneMoveEffect::PlayType::Rewind}) {
        int calls = 0;
        effect->setPlay(type, [&] { ++calls; });
        Frames(20);
        // Stopping at frame 20 falls inside the play; the 90 frames after it would be enough for a
        // callback that was still held to run.
        effect->setUp();
        EXPECT_FALSE(effect->m_goRoot->activeSelf());
        Frames(90);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(SceneMoveWipeTest, TheWallCoversWiderAndTallerScreensToo) {
    for (auto [w, h] : {std::pair{1536, 2048}, std::pair{1125, 2436}, std::pair{720, 1280}}) {
        // The size changes after the prefab was set up, so the ribbons must adapt to it on the
        // next play. The null callback also exercises a play that has nobody to notify.
        SetScreen(w, h);
        effect->setPlay(SceneMoveEffect::PlayType::Play, nullptr);
        Frames(90);
        EXPECT_TRUE(CoversScreen()) << w << "x" << h;
    }
}
