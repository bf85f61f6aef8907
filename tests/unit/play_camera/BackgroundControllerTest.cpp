#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/BackgroundController.h"
#include "game/toolkit/AlphaMaskSet.h"
#include "game/toolkit/ChangePosToMove.h"

namespace {

using BG = BackgroundController::BG;

// Frames of 1/16 s, exact in binary, so the moves' steps can be counted.
constexpr double kFrame = 1.0 / 16.0;

// The background as the play scene holds it: the strip's root, and the fever
// picture drawn inside the mask that sits on the same object.
class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Frame(kFrame);  // so moves started between frames see a frame's length
        auto* go = engine::GameObject::Create("Background");
        bg = go->AddComponent<BackgroundController>();
        root = engine::GameObject::Create("BGRoot", go->transform())->transform();
        root->gameObject()->AddComponent<engine::SpriteRenderer>();
        bg->tr_root = root;
        fever = engine::GameObject::Create("FeverBG", go->transform());
        mask = fever->AddComponent<engine::SpriteMask>();
        wipe = fever->AddComponent<AlphaMaskSet>();
        wipe->mask_main = mask;
        auto* picture = engine::GameObject::Create("FeverPicture", fever->transform())
                            ->AddComponent<engine::SpriteRenderer>();
        picture->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
        bg->obj_feverBG = fever;
        bg->mask_feverBG = wipe;
        bg->Init();
    }
    void TearDown() override { engine::Engine::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(kFrame);
    }
    // Frames until the move under way ends; how many it took.
    int FramesToMove(int limit = 1000) {
        int n = 0;
        while (bg->isMoveBG && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    float rootY() const { return root->localPosition().y; }

    BackgroundController* bg = nullptr;
    engine::Transform* root = nullptr;
    engine::GameObject* fever = nullptr;
    engine::SpriteMask* mask = nullptr;
    AlphaMaskSet* wipe = nullptr;
};

TEST_F(BackgroundTest, InitStartsOnTheBeachWithTheFeverPictureHidden) {
    EXPECT_EQ(bg->bgIndex(), BG::Beach);
    EXPECT_FALSE(bg->isMoveBG);
    EXPECT_FALSE(fever->activeSelf());
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);
}

TEST_F(BackgroundTest, AMoveAddsItsShareOverItsTimeFrameByFrame) {
    // A landing on the beach: 0.005 over 0.2 s; at 1/16 s a frame that is
    // 0.3125 of the way per frame, the first step at once.
    bg->SetMoveBackground(0.005f, 0.2f);
    EXPECT_TRUE(bg->isMoveBG);
    std::vector<float> seen = {bg->lenghtPersent};
    while (bg->isMoveBG && seen.size() < 100) {
        Frames(1);
        seen.push_back(bg->lenghtPersent);
    }
    ASSERT_EQ(seen.size(), 5u) << "four steps, and the frame after the last ends the move";
    EXPECT_FLOAT_EQ(seen[0], 0.005f * 0.3125f);
    EXPECT_FLOAT_EQ(seen[1], 0.005f * 0.625f);
    EXPECT_FLOAT_EQ(seen[2], 0.005f * 0.9375f);
    EXPECT_FLOAT_EQ(seen[3], 0.005f);
    EXPECT_FLOAT_EQ(seen[4], 0.005f);
    EXPECT_FLOAT_EQ(rootY(), -0.6f) << "0.005 of the 120-unit slide";
    EXPECT_EQ(root->localPosition().x, 0.f);
}

TEST_F(BackgroundTest, ASecondMoveWhileOneIsUnderWayIsDropped) {
    bg->SetMoveBackground(0.005f, 0.2f);
    Frames(1);
    bg->SetMoveBackground(0.005f, 0.2f);  // a second landing 1/16 s later
    FramesToMove();
    EXPECT_FLOAT_EQ(bg->lenghtPersent, 0.005f) << "the background advances once";

    bg->SetMoveBackground(0.002f, 0.2f);  // once it has ended, the next one counts
    FramesToMove();
    EXPECT_FLOAT_EQ(bg->lenghtPersent, 0.007f);
}

TEST_F(BackgroundTest, TheMoveBackToTheBottomEndsAtZero) {
    bg->SetBackgroundLenght(0.4f);
    bg->SetMoveBackground(-1.f, 0.1f);
    EXPECT_LE(FramesToMove(), 3);
    EXPECT_EQ(bg->lenghtPersent, 0.f);
    EXPECT_EQ(rootY(), 0.f);
}

TEST_F(BackgroundTest, TheProgressIsClampedToTheStrip) {
    struct Case {
        float per;
        float progress;
        float y;
    };
    for (Case c : {Case{-0.5f, 0.f, 0.f}, Case{0.25f, 0.25f, -30.f}, Case{1.f, 1.f, -120.f},
                   Case{1.7f, 1.f, -120.f}}) {
        SCOPED_TRACE(c.per);
        bg->SetBackgroundLenght(c.per);
        EXPECT_FLOAT_EQ(bg->lenghtPersent, c.progress);
        EXPECT_FLOAT_EQ(rootY(), c.y);
    }
}

TEST_F(BackgroundTest, ZonesComeOneAtATimeAndNeverPastTheLast) {
    bg->list_changeIndexDist = {-9.f, -35.f, -83.f};
    struct Case {
        float per;
        BG index;
    };
    // Each row is one more call; the slide from the top of the table on.
    const Case cases[] = {
        {0.07f, BG::Beach},                    // y −8.4: the sea is not yet in view
        {0.08f, BG::Sea},                      // y −9.6
        {0.2f, BG::Sea},                       // y −24
        {1.f, BG::Sky},                        // all the way at once: still one zone per call
        {1.f, BG::Space},   {1.f, BG::Space},  // no threshold past space
        {0.f, BG::Space},                      // sliding back does not count back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per);
        bg->SetBackgroundLenght(c.per);
        EXPECT_EQ(bg->bgIndex(), c.index);
    }
    bg->Init();
    EXPECT_EQ(bg->bgIndex(), BG::Beach);
}

TEST_F(BackgroundTest, TheClimbWithTheLandingsSharesPassesEveryZoneInOrder) {
    // What the landings feed it: 0.005 a landing on the beach and the sea,
    // 0.002 from the sky on.
    std::vector<int> firstLanding(4, 0);
    for (int landing = 1; landing <= 600; ++landing) {
        const float share = bg->bgIndex() <= BG::Sea ? 0.005f : 0.002f;
        bg->SetBackgroundLenght(bg->lenghtPersent + share);
        int& first = firstLanding[static_cast<size_t>(bg->_bgIndex)];
        if (first == 0)
            first = landing;
    }
    EXPECT_EQ(bg->bgIndex(), BG::Space);
    EXPECT_LT(firstLanding[1], firstLanding[2]);
    EXPECT_LT(firstLanding[2], firstLanding[3]);
    // Long enough on the beach to see it, and space only for long runs.
    EXPECT_GE(firstLanding[1], 10);
    EXPECT_GE(firstLanding[3], 200);
}

TEST_F(BackgroundTest, InitStopsAMoveAndPutsTheDecorationsBack) {
    auto* decoGo = engine::GameObject::Create("Cloud");
    auto* deco = decoGo->AddComponent<ChangePosToMove>();
    deco->tr_main = decoGo->transform();
    deco->isChangePos = true;
    deco->posVec = {engine::Vector3{1.f, 2.f, 0.f}, engine::Vector3{5.f, 6.f, 0.f}};
    decoGo->transform()->SetLocalPosition({4.f, 4.f, 0.f});

    bg->SetMoveBackground(0.5f, 1.f);
    Frames(2);
    bg->SetFeverBG(1.f, true, 1.f);
    bg->Init();
    const float at = bg->lenghtPersent;
    EXPECT_FALSE(bg->isMoveBG);
    Frames(20);
    EXPECT_EQ(bg->lenghtPersent, at) << "the stopped move writes nothing more";
    EXPECT_EQ(decoGo->transform()->localPosition(), (engine::Vector3{1.f, 2.f, 0.f}));
    EXPECT_FALSE(fever->activeSelf());
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);
    bg->SetMoveBackground(0.1f, 0.2f);
    EXPECT_TRUE(bg->isMoveBG) << "a new move is accepted at once";
}

// The fever picture through a run: every row one call, then the wipe's time
// and a frame more, and what the player sees afterwards.
TEST_F(BackgroundTest, TheFeverPictureFadesInAndOutThroughItsStates) {
    struct Case {
        const char* when;
        float persent;
        bool ani;
        float time;
        bool activeDuring;
        float cutoff;
        bool activeAfter;
    };
    const Case cases[] = {
        {"gauge 76", (76 - 75) * 0.005f, true, 1.f, true, 0.995f, true},
        {"gauge 95", (95 - 75) * 0.005f, true, 1.f, true, 0.9f, true},
        {"fever", 1.f, true, 1.f, true, 0.f, true},
        {"fever ends", 0.f, true, 2.f, true, 1.f, false},
        {"hidden again while hidden", 0.f, true, 2.f, true, 1.f, false},
        {"shown at once", 0.5f, false, 1.f, true, 0.5f, true},
        {"past whole", 1.5f, false, 1.f, true, 0.f, true},
        {"hidden at once", 0.f, false, 1.f, false, 1.f, false},
        {"below hidden", -1.f, false, 1.f, false, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        bg->SetFeverBG(c.persent, c.ani, c.time);
        EXPECT_EQ(fever->activeSelf(), c.activeDuring);
        Frames(static_cast<int>(c.time / kFrame) + 1);
        EXPECT_NEAR(mask->alphaCutoff(), c.cutoff, 1e-5);
        EXPECT_EQ(fever->activeSelf(), c.activeAfter);
    }
}

TEST_F(BackgroundTest, HidingAtOnceCancelsARevealUnderWay) {
    bg->SetFeverBG(1.f, true, 1.f);
    Frames(4);
    ASSERT_LT(mask->alphaCutoff(), 1.f);
    bg->SetFeverBG(0.f, false, 1.f);  // a continue during the reveal
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);
    EXPECT_FALSE(fever->activeSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);
    EXPECT_FALSE(fever->activeSelf());

    // A fade-out interrupted by a new reveal: the picture stays on.
    bg->SetFeverBG(1.f, true, 1.f);
    Frames(20);
    bg->SetFeverBG(0.f, true, 2.f);
    Frames(8);
    bg->SetFeverBG(1.f, true, 1.f);
    Frames(40);
    EXPECT_TRUE(fever->activeSelf());
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 0.f);
}

}  // namespace
