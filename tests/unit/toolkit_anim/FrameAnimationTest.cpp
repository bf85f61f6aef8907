#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/SpriteManager.h"
#include "game/toolkit/LumpAnimation.h"
#include "game/toolkit/SpriteAnimation.h"

using namespace engine;

namespace {

// A 4 × 4 atlas whose sprites are named in `names`, all on one texel block.
std::shared_ptr<SpriteAtlas> FixtureAtlas(const std::string& atlasName,
                                          const std::vector<std::string>& names) {
    std::string sprites;
    for (const std::string& n : names) {
        if (!sprites.empty())
            sprites += ",";
        sprites += R"({"name":")" + n + R"(","x":0,"y":0,"w":4,"h":4})";
    }
    const std::string json = R"({"texture":"x.png","width":4,"height":4,"sprites":[)" + sprites + "]}";
    auto texture = Texture::FromPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    std::string error;
    auto atlas = SpriteAtlas::FromJson(json, texture, atlasName, &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

// Records the operations a frame animation sends to its object.
class FrameEventLog : public Behaviour {
public:
    FrameEventLog() { ExposeMessage("cbSpitFrame", &FrameEventLog::Spit); }
    void Spit() {
        frames.push_back(GetComponent<LumpAnimation>() ? GetComponent<LumpAnimation>()->frame : -99);
    }
    std::vector<int> frames;
};

class FrameAnimationTest : public AnimTest {
protected:
    // A frame animation over vomit_b0..3 showing on its own sprite renderer.
    LumpAnimation* MakeLump(float frameLate = 10.f) {
        GameObject* go = GameObject::Create("Lump");
        renderer = go->AddComponent<SpriteRenderer>();
        LumpAnimation* lump = go->AddComponent<LumpAnimation>();
        lump->obj_sprite = renderer;
        lump->spriteName = "vomit_b";
        lump->frameStart = 0;
        lump->frameEnd = 3;
        lump->frameLate = frameLate;
        return lump;
    }
    // The frame number after each of `n` frames, checking the sprite shown matches it.
    std::vector<int> Record(LumpAnimation* lump, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(lump->frame);
            const std::string want = "vomit_b" + std::to_string(lump->frame);
            EXPECT_TRUE(renderer->sprite() && renderer->sprite()->name() == want)
                << "frame " << i << " wants " << want;
        }
        return out;
    }
    SpriteRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(FrameAnimationTest, TheFiveAtlasesAnswerInTheirOrderAndMissesAreNotRemembered) {
    SpriteManager* sm = SpriteManager::Instance();
    ASSERT_EQ(sm->atlases().size(), 5u) << "every one of the five atlases must load";
    const std::vector<std::string> expected = {"Background Atlas", "Effect Atlas", "Unit Atlas", "Main Atlas",
                                               "InGame Atlas"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sm->atlases()[i]->name(), expected[i]);

    // One sprite from each atlas.
    for (const char* name : {"bg_wave0", "eff_coin0", "skyhop_normal_idle0", "vomit_b3", "ingame_coin"}) {
        auto sprite = sm->GetSprite(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->name(), name);
        EXPECT_EQ(sm->GetSprite(name), sprite) << "a second ask is answered from what was found";
    }
    // The interface atlas is not one of the five.
    EXPECT_FALSE(sm->GetSprite("icon_coin"));
    sm->AddAtlas(FixtureAtlas("Late", {"icon_coin"}));
    EXPECT_TRUE(sm->GetSprite("icon_coin")) << "a miss must not be remembered";
}

TEST_F(FrameAnimationTest, TheFirstAtlasHoldingANameWinsAndAnAtlasIsListedOnce) {
    SpriteManager sm;
    auto first = FixtureAtlas("First", {"dup", "a"});
    auto second = FixtureAtlas("Second", {"dup", "b"});
    sm.AddAtlas(first);
    sm.AddAtlas(second);
    sm.AddAtlas(first);
    sm.AddAtlas(SpriteAtlas::FromJson(R"({"texture":"x.png","width":4,"height":4,"sprites":[]})",
                                      Texture::FromPixels(4, 4, std::vector<uint8_t>(64, 0)), "First"));
    EXPECT_EQ(sm.atlases().size(), 2u);
    EXPECT_EQ(sm.GetSprite("dup"), first->GetSprite("dup"));
    EXPECT_EQ(sm.GetSprite("b"), second->GetSprite("b"));
}

TEST_F(FrameAnimationTest, SpriteAnimationShowsTheNamedFrameOnBothTargetsAndClearsOnAMiss) {
    GameObject* go = GameObject::Create("Body");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* sa = go->AddComponent<SpriteAnimation>();
    GameObject* icon = GameObject::Create("Icon");
    icon->AddComponent<RectTransform>();
    auto* img = icon->AddComponent<Image>();
    sa->obj_sprite = sr;
    sa->obj_img = img;
    sa->spriteName = "mainidle_guts_body";
    sa->frame = 4;
    Frames(1);
    ASSERT_TRUE(sr->sprite());
    EXPECT_EQ(sr->sprite()->name(), "mainidle_guts_body4");
    EXPECT_EQ(img->sprite(), sr->sprite());

    // Nothing changed: the renderer is left alone (someone else's sprite stays).
    auto other = SpriteManager::Instance()->GetSprite("vomit_b0");
    sr->SetSprite(other);
    Frames(1);
    EXPECT_EQ(sr->sprite(), other);

    sa->frame = 99;
    Frames(1);
    EXPECT_FALSE(sr->sprite()) << "a frame no atlas holds leaves the target without a sprite";
    EXPECT_FALSE(img->sprite());
}

struct LumpCase {
    const char* name;
    bool pingpong;
    float delay;
    int startFrame;
    std::vector<int> frames;  // after each frame
};

void PrintTo(const LumpCase& c, std::ostream* os) {
    *os << c.name;
}

class LumpSequence : public FrameAnimationTest, public ::testing::WithParamInterface<LumpCase> {};

// 10 frames a second at 8 frames a second of game: one step in every frame.
TEST_P(LumpSequence, PlaysOncePassFrameByFrameAndStops) {
    const LumpCase& c = GetParam();
    LumpAnimation* lump = MakeLump();
    lump->SetPingpong(c.pingpong);
    lump->SetFrame(c.startFrame);
    lump->SetDelay(c.delay);
    lump->PlayOnce();
    EXPECT_EQ(Record(lump, static_cast<int>(c.frames.size())), c.frames);
    EXPECT_FALSE(lump->isPlay);
    EXPECT_FALSE(lump->reverce) << "a finished ping-pong is ready to run forward again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LumpSequence,
    ::testing::Values(LumpCase{"forward", false, 0.f, 0, {1, 2, 3, 0, 0, 0}},
                      LumpCase{"pingpong_shows_the_ends_twice", true, 0.f, 0, {1, 2, 3, 3, 2, 1, 0, 0, 0, 0}},
                      LumpCase{"delay_holds_the_first_frames", false, 0.25f, 0, {0, 0, 1, 2, 3, 0, 0}},
                      LumpCase{"play_once_does_not_rewind", false, 0.f, 2, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameAnimationTest, ALoopingAnimationRestsOnItsFirstFrameForTheLoopPause) {
    // 8 a second at 8 frames a second: a step in every frame from the second on.
    LumpAnimation* lump = MakeLump(8.f);
    lump->loopTurm = 0.5f;
    lump->isPlay = true;
    // Each pass ends on frame 0, which then holds for four more frames (0.5 s)
    // before the next pass starts.
    const std::vector<int> pass = {1, 2, 3, 0, 0, 0, 0, 0};
    std::vector<int> expected = {0};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back(1);
    EXPECT_EQ(Record(lump, static_cast<int>(expected.size())), expected);
    EXPECT_TRUE(lump->isPlay);
}

TEST_F(FrameAnimationTest, StepsNeedMoreThanAWholeFrameAndComeAtMostOncePerFrame) {
    struct Case {
        float frameLate;
        std::vector<int> frames;
    };
    // 4 a second gains half a step per frame: exactly one whole step is not yet
    // enough. 60 a second would be 7.5 steps per frame, but only one is taken.
    for (const Case& c : {Case{4.f, {0, 0, 1, 1, 2, 2, 3, 3, 0}}, Case{60.f, {1, 2, 3, 0, 1, 2}}}) {
        Engine::Reset();
        Engine::Frame(kFrame);
        LumpAnimation* lump = MakeLump(c.frameLate);
        lump->isPlay = true;
        EXPECT_EQ(Record(lump, static_cast<int>(c.frames.size())), c.frames) << "frameLate " << c.frameLate;
    }
}

TEST_F(FrameAnimationTest, TheFrameEventReachesEveryBehaviourOfTheObjectOncePerPass) {
    LumpAnimation* lump = MakeLump();
    auto* here = lump->gameObject()->AddComponent<FrameEventLog>();
    auto* elsewhere = GameObject::Create("Other")->AddComponent<FrameEventLog>();
    lump->isAddEvent = "cbSpitFrame";
    lump->isAddEventFrame = 2;
    lump->SetPingpong(true);
    lump->isPlay = true;
    Frames(12);  // 1 2 3 3 2 1 0 0 1 2 3 3: frame 2 is reached three times
    EXPECT_EQ(here->frames, (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(elsewhere->frames.empty());
}
