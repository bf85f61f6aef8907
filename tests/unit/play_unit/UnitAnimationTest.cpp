#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/SpriteManager.h"
#include "game/play/UnitAnimation.h"
#include "game/toolkit/LumpAnimation.h"

namespace {

using Ani = UnitAnimation::UnitAni;
constexpr double kFrame = 0.0625;  // exact in binary, so clip ends fall on frames

// The hero as a unit resource would hold it: the clips of the unit atlas on
// the root, the body frames on a child, two idle parts, the spit, the two
// fever flares and the two particle systems.
class UnitAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        if (const char* assets = std::getenv("SKYHOP_ASSETS"))
            engine::Resources::SetRoot(assets);
        SpriteManager::Release();
        engine::Random::InitState(42);
        atlas = engine::SpriteAtlas::Load("Atlas/Unit Atlas");
        ASSERT_NE(atlas, nullptr) << "the unit atlas is built with the resources";
    }
    void TearDown() override {
        engine::Engine::Reset();
        SpriteManager::Release();
    }

    LumpAnimation* Part(const char* name) {
        auto* go = engine::GameObject::Create(name, root->transform());
        auto* la = go->AddComponent<LumpAnimation>();
        la->frameEnd = 3;
        return la;
    }
    engine::ParticleSystem* Particles(const char* name) {
        auto* go = engine::GameObject::Create(name, root->transform());
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        return ps;
    }

    // Builds the unit; it starts (idle, parts running) on the first frame.
    void MakeUnit(bool startFrame = true) {
        root = engine::GameObject::Create("Unit");
        anim = root->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        ASSERT_EQ(UnitAnimation::AddHeroClips(*anim, *atlas, "normal", "Body"), 0);
        auto* body = engine::GameObject::Create("Body", root->transform());
        bodySprite = body->AddComponent<engine::SpriteRenderer>();
        auto* sa = body->AddComponent<SpriteAnimation>();
        sa->obj_sprite = bodySprite;
        blink = Part("Blink");
        tail = Part("Tail");
        spit = Part("Spit");
        feverA = Part("FeverA");
        feverB = Part("FeverB");
        failFx = Particles("FailFx");
        feverFx = Particles("FeverFx");
        unit = root->AddComponent<UnitAnimation>();
        unit->ani_unit = anim;
        unit->sa_body = sa;
        unit->list_lump = {blink, tail};
        unit->vomit = spit;
        unit->vomit_fever = {feverA, feverB};
        unit->list_particle = {failFx, feverFx};
        unit->SetAniName(UnitAnimation::HeroAniNames());
        unit->SetAniSpriteName(UnitAnimation::HeroAniSpriteNames("normal"));
        if (startFrame)
            Frames(1);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(kFrame);
    }
    // Frames until the state changes (at most `limit`); the number of frames run.
    int FramesUntilLeaving(Ani state, int limit) {
        int n = 0;
        while (unit->unitAni() == state && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    std::shared_ptr<engine::SpriteAtlas> atlas;
    engine::GameObject* root = nullptr;
    engine::Animation* anim = nullptr;
    engine::SpriteRenderer* bodySprite = nullptr;
    UnitAnimation* unit = nullptr;
    LumpAnimation *blink = nullptr, *tail = nullptr, *spit = nullptr, *feverA = nullptr, *feverB = nullptr;
    engine::ParticleSystem *failFx = nullptr, *feverFx = nullptr;
};

TEST_F(UnitAnimationTest, StartsIdleWithItsPartsStartingOneAfterAnother) {
    MakeUnit();
    EXPECT_EQ(unit->unitAni(), Ani::idle_normal);
    EXPECT_TRUE(anim->IsPlaying("idle_normal"));
    EXPECT_TRUE(unit->isPlay);
    EXPECT_TRUE(blink->isPlay);
    EXPECT_TRUE(tail->isPlay);
    // Each part's delay adds a draw of [0.2, 2] to the one before (less the frame just run).
    const float d0 = blink->delay + static_cast<float>(kFrame);
    const float d1 = tail->delay + static_cast<float>(kFrame);
    EXPECT_GE(d0, 0.2f - 1e-5f);
    EXPECT_LE(d0, 2.f + 1e-5f);
    EXPECT_GE(d1 - d0, 0.2f - 1e-5f);
    EXPECT_LE(d1 - d0, 2.f + 1e-5f);
    for (LumpAnimation* la : {blink, tail}) {
        EXPECT_GE(la->loopTurm, 2.f);
        EXPECT_LE(la->loopTurm, 5.f);
    }
}

// Each state's clip, body frames and parts, entered from the fever idle (the
// state with every part switched on), so a state that leaves a part alone
// shows it still on.
struct StateCase {
    Ani state;
    const char* frames;  // body frame base in the unit atlas
    bool lumps;          // idle parts running
    bool spitActive;
    bool feverSpit;
    bool failParticles;
    bool feverParticles;
};

const StateCase kStates[] = {
    {Ani::idle_normal, "skyhop_normal_idle", true, true, false, false, false},
    {Ani::idle_ex, "skyhop_normal_special", true, false, true, false, true},
    {Ani::idle_fever, "skyhop_normal_fever", true, false, true, false, true},
    {Ani::jump_normal, "skyhop_normal_jump", false, false, false, false, true},
    {Ani::jump_normal_loop, "skyhop_normal_jumploop", false, false, false, false, true},
    {Ani::jump_normal_down, "skyhop_normal_down", false, false, false, false, true},
    {Ani::jump_normal_landing, "skyhop_normal_landing", true, false, true, false, true},
    {Ani::jump_ex, "skyhop_normal_jump", false, false, false, false, true},
    {Ani::jump_ex_loop, "skyhop_normal_jumploop", false, false, false, false, true},
    {Ani::jump_ex_down, "skyhop_normal_down", false, false, false, false, true},
    {Ani::jump_ex_landing, "skyhop_normal_landing", false, false, false, false, true},
    {Ani::landing_left, "skyhop_normal_landing_left", false, false, false, false, true},
    {Ani::landing_right, "skyhop_normal_landing_right", false, false, false, false, true},
    {Ani::fail_left, "skyhop_normal_fail_left", false, false, false, true, true},
    {Ani::fail_right, "skyhop_normal_fail_right", false, false, false, true, true},
    {Ani::fall_left, "skyhop_normal_fall_left", false, false, false, false, true},
    {Ani::fall_left_loop, "skyhop_normal_fall_left_loop", false, false, false, false, true},
    {Ani::fall_right, "skyhop_normal_fall_right", false, false, false, false, true},
    {Ani::fall_right_loop, "skyhop_normal_fall_right_loop", false, false, false, false, true},
};

TEST_F(UnitAnimationTest, EveryStatePlaysItsClipShowsItsFramesAndSwitchesItsParts) {
    MakeUnit();
    ASSERT_EQ(std::size(kStates), static_cast<size_t>(UnitAnimation::kStateCount));
    for (const StateCase& c : kStates) {
        const std::string name(UnitAnimation::StateName(c.state));
        SCOPED_TRACE(name);
        unit->SetAnimation(Ani::idle_fever);
        failFx->Stop(true);
        spit->isPlay = true;
        spit->SetFrame(2);

        unit->SetAnimation(c.state);
        EXPECT_EQ(unit->unitAni(), c.state);
        EXPECT_TRUE(unit->isPlay);
        EXPECT_EQ(unit->idleCount, 0);
        EXPECT_TRUE(anim->IsPlaying(name));
        EXPECT_EQ(unit->sa_body->spriteName, c.frames);
        EXPECT_EQ(blink->isPlay, c.lumps);
        EXPECT_EQ(tail->isPlay, c.lumps);
        EXPECT_EQ(spit->gameObject()->activeSelf(), c.spitActive);
        EXPECT_EQ(feverA->gameObject()->activeSelf(), c.feverSpit);
        EXPECT_EQ(feverB->gameObject()->activeSelf(), c.feverSpit);
        EXPECT_EQ(failFx->IsPlaying(), c.failParticles);
        EXPECT_EQ(feverFx->IsPlaying(), c.feverParticles);
        if (!c.lumps) {
            // Leaving the idle parks the spit on its first frame.
            EXPECT_FALSE(spit->isPlay);
            EXPECT_EQ(spit->frame, 0);
        }
        if (c.state == Ani::idle_ex) {
            // The spit plays one pass.
            EXPECT_TRUE(spit->isPlay);
            EXPECT_FALSE(spit->isLoop);
        }
        // The body shows the state's first frame from the atlas.
        unit->sa_body->LateUpdate();
        ASSERT_NE(bodySprite->sprite(), nullptr);
        EXPECT_EQ(bodySprite->sprite()->name(), std::string(c.frames) + "0");
    }
}

TEST_F(UnitAnimationTest, ClipEndsLeadToTheirFollowUpStates) {
    MakeUnit();
    struct Chain {
        Ani from;
        Ani to;
        int frames;  // clip length in frames of 1/16 s, rounded up
    };
    const Chain chains[] = {
        {Ani::jump_normal, Ani::jump_normal_loop, 4},     // 3 frames at 14 fps
        {Ani::jump_normal_landing, Ani::idle_normal, 4},  // 4 at 16 fps
        {Ani::fall_left, Ani::fall_left_loop, 4},         // 3 at 12 fps
        {Ani::fall_right, Ani::fall_right_loop, 4},
    };
    for (const Chain& c : chains) {
        SCOPED_TRACE(std::string(UnitAnimation::StateName(c.from)));
        unit->SetAnimation(c.from);
        EXPECT_EQ(FramesUntilLeaving(c.from, 50), c.frames);
        EXPECT_EQ(unit->unitAni(), c.to);
        EXPECT_TRUE(anim->IsPlaying(UnitAnimation::StateName(c.to)));
        EXPECT_TRUE(unit->isPlay);
        // The loops go on playing and stay in their state.
        Frames(20);
        EXPECT_EQ(unit->unitAni(), c.to);
        EXPECT_TRUE(anim->IsPlaying(UnitAnimation::StateName(c.to)));
    }
}

TEST_F(UnitAnimationTest, AClipWithoutAFollowUpEndsPlayingInItsState) {
    MakeUnit();
    for (Ani s : {Ani::jump_normal_down, Ani::landing_left, Ani::fail_right}) {
        SCOPED_TRACE(std::string(UnitAnimation::StateName(s)));
        unit->SetAnimation(s);
        Frames(10);
        EXPECT_EQ(unit->unitAni(), s);
        EXPECT_FALSE(unit->isPlay);
        EXPECT_FALSE(anim->IsPlaying(UnitAnimation::StateName(s)));
        // The body stays on the clip's last frame.
        EXPECT_NE(unit->sa_body->frame, 0);
    }
}

// The idle clip is 6 frames at 8 fps: 12 frames of 1/16 s a pass. After six
// passes in a row the special idle plays once, then the idle comes back and
// counts afresh.
TEST_F(UnitAnimationTest, SpecialIdleComesAfterSixIdlePassesAndOnlyOnce) {
    MakeUnit(false);
    Frames(1);  // starts, and the first frame of the first pass
    int frames = 1 + FramesUntilLeaving(Ani::idle_normal, 500);
    ASSERT_EQ(unit->unitAni(), Ani::idle_ex);
    // Six passes end at frame 72 and the next frame's update switches.
    EXPECT_EQ(frames, 6 * 12 + 1);
    EXPECT_TRUE(anim->IsPlaying("idle_ex"));
    EXPECT_EQ(unit->idleCount, 0);

    // 8 frames at 10 fps: 0.8 s, ended within 13 frames, then the idle again.
    const int special = FramesUntilLeaving(Ani::idle_ex, 100);
    EXPECT_GE(special, 13);
    EXPECT_LE(special, 14);
    EXPECT_EQ(unit->unitAni(), Ani::idle_normal);
    EXPECT_EQ(unit->idleCount, 0);

    // Not again until another six passes.
    int again = 0;
    while (unit->unitAni() == Ani::idle_normal && again < 500) {
        Frames(1);
        ++again;
        if (unit->unitAni() == Ani::idle_normal) {
            ASSERT_LE(unit->idleCount, 6);
        }
    }
    EXPECT_EQ(unit->unitAni(), Ani::idle_ex);
    EXPECT_GE(again, 6 * 12);
    EXPECT_LE(again, 6 * 12 + 1);
}

TEST_F(UnitAnimationTest, AStateChangeInTheIdleStartsTheCountAgain) {
    MakeUnit(false);
    Frames(1 + 4 * 12);
    EXPECT_EQ(unit->idleCount, 4);
    unit->SetAnimation(Ani::jump_normal_landing);  // through the landing back to the idle
    EXPECT_EQ(unit->idleCount, 0);
    Frames(4);
    ASSERT_EQ(unit->unitAni(), Ani::idle_normal);
    // Five more passes are not enough now.
    Frames(5 * 12 + 2);
    EXPECT_EQ(unit->unitAni(), Ani::idle_normal);
    EXPECT_EQ(unit->idleCount, 5);
    Frames(12);
    EXPECT_EQ(unit->unitAni(), Ani::idle_ex);
}

TEST_F(UnitAnimationTest, PauseStopsTheClipAndReleasePlaysTheStateAgain) {
    MakeUnit(false);
    Frames(1 + 5 * 12);
    ASSERT_EQ(unit->idleCount, 5);
    unit->setPause(true);
    EXPECT_FALSE(anim->isPlaying());
    Frames(40);  // no clip runs, so no idle pass ends
    EXPECT_EQ(unit->idleCount, 5);
    EXPECT_EQ(unit->unitAni(), Ani::idle_normal);

    unit->setPause(false);
    EXPECT_TRUE(anim->IsPlaying("idle_normal"));
    // From its start: a whole pass before the count moves on.
    EXPECT_EQ((*anim)["idle_normal"]->time(), 0.f);
    Frames(11);
    EXPECT_EQ(unit->idleCount, 5);
    Frames(1);
    EXPECT_EQ(unit->idleCount, 6);

    unit->SetAnimation(Ani::fail_left);
    unit->setPause(true);
    unit->setPause(false);
    EXPECT_TRUE(anim->IsPlaying("fail_left"));
}

TEST_F(UnitAnimationTest, NamesMissingFromTheListsLeaveTheClipAlone) {
    MakeUnit();
    unit->SetAniName({"idle_normal", "idle_ex"});
    unit->SetAniSpriteName({});
    unit->SetAnimation(Ani::fail_left);
    EXPECT_EQ(unit->unitAni(), Ani::fail_left);
    EXPECT_TRUE(anim->IsPlaying("idle_normal"));
    EXPECT_EQ(unit->sa_body->spriteName, "");
    EXPECT_TRUE(failFx->IsPlaying());
}

TEST_F(UnitAnimationTest, HeroClipsFollowTheAtlasFrameSets) {
    MakeUnit();
    for (int i = 0; i < UnitAnimation::kStateCount; ++i) {
        const auto s = static_cast<Ani>(i);
        const std::string name(UnitAnimation::StateName(s));
        SCOPED_TRACE(name);
        const engine::AnimationState* st = (*anim)[name];
        ASSERT_NE(st, nullptr);
        const engine::SpriteAtlas::Animation* set = atlas->GetAnimation("skyhop_normal", name);
        ASSERT_NE(set, nullptr);
        EXPECT_NEAR(st->length(), set->frames.size() / set->fps, 1e-5);
        const bool loops = s == Ani::idle_normal || s == Ani::idle_fever || s == Ani::jump_normal_loop ||
                           s == Ani::jump_ex_loop || s == Ani::fall_left_loop || s == Ani::fall_right_loop;
        EXPECT_EQ(st->clip->wrapMode == engine::WrapMode::Loop, loops);
        // The atlas's frames are the body's frame set of the state.
        EXPECT_EQ(set->frames.front(), UnitAnimation::HeroAniSpriteNames("normal")[i] + "0");
    }
    EXPECT_EQ(UnitAnimation::AddHeroClips(*anim, *atlas, "nobody", "Body"), UnitAnimation::kStateCount);
}

}  // namespace
