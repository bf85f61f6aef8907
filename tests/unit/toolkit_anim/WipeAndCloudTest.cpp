/*
 * Tests effects that run over several frames: cut-off wipes on a material or a sprite mask, and
 * the cloud that spits in a chosen colour. The wipes and the cloud's moves take their first step
 * inside the call that starts them, with the current frame's 1/8 s, so n steps need n - 1 further
 * frames. CloudTest builds a cloud with its spit, middle part, eye and particles, and its tests
 * follow the cycle of spit, pause and next spit until StopVomit ends it.
 */
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/AlphaMaskSet.h"
#include "game/toolkit/LumpAnimation.h"
#include "game/toolkit/MainCloudVomit.h"
#include "game/toolkit/MaskShaderCutoff.h"
#include "game/toolkit/SpriteAnimation.h"

using namespace engine;

TEST_F(AnimTest, MaskShaderCutoffGivesTheGroupOnePrivateMaterialAndClamps) {
    GameObject* root = GameObject::Create("Picture");
    auto* a = root->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("Part", root->transform())->AddComponent<SpriteRenderer>();
    auto* off = GameObject::Create("Off", root->transform())->AddComponent<SpriteRenderer>();
    // The renderer is disabled before Init, which is when the group's sprites get the new
    // material.
    off->SetEnabled(false);
    auto* wipe = root->AddComponent<MaskShaderCutoff>();
    wipe->origin_mat = Material::Create(ShaderKind::Cutoff, "shared");
    wipe->origin_mat->SetFloat("_Cutoff", 0.3f);
    // Init copies origin_mat and hands the copy to the enabled renderers. It also sets the cut-off
    // to 1, whatever value the original carries, here 0.3.
    wipe->Init();

    ASSERT_TRUE(wipe->mat);
    EXPECT_NE(wipe->mat, wipe->origin_mat);
    EXPECT_EQ(a->sharedMaterial(), wipe->mat);
    EXPECT_EQ(b->sharedMaterial(), wipe->mat);
    EXPECT_FALSE(off->sharedMaterial()) << "a disabled sprite keeps its own look";
    EXPECT_FLOAT_EQ(wipe->mat->GetFloat("_Cutoff"), 1.f);
    wipe->SetCutOff(-0.5f);
    EXPECT_FLOAT_EQ(wipe->mat->GetFloat("_Cutoff"), 0.f);
    wipe->SetCutOff(3.f);
    EXPECT_FLOAT_EQ(wipe->mat->GetFloat("_Cutoff"), 1.f);
    EXPECT_FLOAT_EQ(wipe->origin_mat->GetFloat("_Cutoff"), 0.3f) << "the scene's material is never wiped";
}

TEST_F(AnimTest, AWipeRunsFrameByFrameAndSwitchesTheObjectOffTheFrameAfterItEnds) {
    GameObject* root = GameObject::Create("Picture");
    root->AddComponent<SpriteRenderer>();
    auto* wipe = root->AddComponent<MaskShaderCutoff>();
    // No origin_mat is assigned in this test; Init still has to provide mat, which is read right
    // below.
    wipe->Init();
    // 0.5 s at 1/8 s a frame: a quarter per frame, the first at once.
    wipe->PlayMaskShader(1.f, 0.f, 0.5f, true);
    std::vector<float> seen = {wipe->mat->GetFloat("_Cutoff")};
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        seen.push_back(wipe->mat->GetFloat("_Cutoff"));
    }
    // The values compare exactly because each step is 0.125 / 0.5 = 0.25, which a float holds
    // without rounding.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.f}));
    // The wipe has reached its end value, but the object stays on for this frame so that the final
    // look is drawn before it goes.
    EXPECT_TRUE(root->activeSelf());
    Frames(1);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(AnimTest, ANewWipeReplacesTheRunningOne) {
    GameObject* root = GameObject::Create("Picture");
    root->AddComponent<SpriteRenderer>();
    auto* wipe = root->AddComponent<MaskShaderCutoff>();
    wipe->Init();
    wipe->PlayMaskShader(1.f, 0.f, 0.5f, true);
    Frames(1);
    // The first wipe stands at 0.5 by now. The new one starts at its own from value and needs
    // eight steps of 1/8, the first at once, so ten frames are more than enough for it to finish.
    wipe->PlayMaskShader(0.f, 1.f, 1.f, false);
    Frames(10);
    EXPECT_FLOAT_EQ(wipe->cutoff, 1.f) << "the old wipe would have driven it to 0";
    EXPECT_TRUE(root->activeSelf()) << "the old wipe's switch-off went with it";
}

TEST_F(AnimTest, AlphaMaskSetWipesFromWhereItIsAndLeavesAHiddenPictureInactive) {
    GameObject* fever = GameObject::Create("FeverBG");
    auto* mask = fever->AddComponent<SpriteMask>();
    auto* set = fever->AddComponent<AlphaMaskSet>();
    set->mask_main = mask;
    set->Init();
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);

    // The reveal when a fever starts: from hidden to whole in 0.5 s.
    set->PlayMaskCutoff(0.f, 0.5f);
    // The steps give 0.75 at once, then 0.5, 0.25 and 0 after three frames; the fourth frame lets
    // the wipe end, so it cannot overwrite the value set next.
    Frames(4);
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 0.f);
    set->SetMaskCutoff(0.25f);
    // Only a target and a time are passed; the start is the cut-off at the moment of the call. One
    // step is 0.125 / 0.25 = half the way: 0.25 + 0.5 × (0.75 - 0.25) = 0.5.
    set->PlayMaskCutoff(0.75f, 0.25f);
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 0.5f) << "half-way from the current 0.25 after the first half";

    // Hiding a picture that is already hidden still ends with it switched off.
    set->SetMaskCutoff(1.f);
    // Start and target are both 1, so nothing visible changes, yet the wipe has to run its time
    // and reach the switch-off. It also replaces the wipe towards 0.75 that is still running.
    set->PlayMaskCutoff(1.f, 0.5f, true);
    Frames(5);
    EXPECT_FALSE(fever->activeSelf());
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), 1.f);

    // Unlike the shader wipe, the mask's cut-off is not clamped.
    set->SetMaskCutoff(-0.2f);
    EXPECT_FLOAT_EQ(mask->alphaCutoff(), -0.2f);
}

namespace {

class CloudTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        GameObject* root = GameObject::Create("Cloud");
        // The moving parts hang under this child and not under the cloud's own object, so MoveOut
        // can shift them while the object that holds the component stays in place.
        tr_root = GameObject::Create("Root", root->transform())->transform();
        cloud = root->AddComponent<MainCloudVomit>();
        cloud->tr_root = tr_root;
        spit = GameObject::Create("Spit", tr_root)->AddComponent<LumpAnimation>();
        spit->frameStart = 0;
        spit->frameEnd = 6;
        spit->frameLate = 10.f;  // a step every frame: a spit lasts 7 frames
        mid = GameObject::Create("Mid", tr_root)->AddComponent<SpriteAnimation>();
        mid->gameObject()->SetActive(false);
        eye = GameObject::Create("SleepEye", tr_root);
        sleep = GameObject::Create("Zzz", tr_root)->AddComponent<ParticleSystem>();
        sleep->Stop(true);  // already awake: playOnAwake comes too late outside a builder
        for (int i = 0; i < 4; ++i) {
            auto* ps = GameObject::Create("Burst", tr_root)->AddComponent<ParticleSystem>();
            ps->Stop(true);
            // Filled together with ptc_vomit, so bursts[i] is the particle system for colour index
            // i.
            bursts.push_back(ps);
            cloud->ptc_vomit.emplace_back(ps);
        }
        cloud->ani_vomit = spit;
        cloud->sa_vmoit_mid = mid;
        cloud->obj_sleepEye = eye;
        cloud->ptc_sleep = sleep;
    }
    // Frames until the current spit has ended (at most `limit`).
    int FramesUntilSpitEnds(int limit = 50) {
        // Returns 0 when no spit is running. The limit keeps a spit that never ends from hanging
        // the test; the count then equals the limit and the comparison fails.
        int n = 0;
        while (spit->isPlay && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    Transform* tr_root = nullptr;
    MainCloudVomit* cloud = nullptr;
    LumpAnimation* spit = nullptr;
    SpriteAnimation* mid = nullptr;
    GameObject* eye = nullptr;
    ParticleSystem* sleep = nullptr;
    std::vector<ParticleSystem*> bursts;
};

}  // namespace

TEST_F(CloudTest, SpitsAtOnceThenHalfASecondAfterEachSpitEnds) {
    // Started by hand so that the check below shows PlayVomit stopping it, as SetUp leaves it
    // stopped.
    sleep->Play();
    cloud->PlayVomit(MainCloudVomit::ColorName::Red, 0.5f);
    EXPECT_TRUE(spit->isPlay) << "the first spit starts at once";
    EXPECT_EQ(spit->spriteName, "vomit_r");
    EXPECT_EQ(mid->spriteName, "vomit_r_mid");
    // The colour index picks the sprite name, the matching name with _mid for the middle part, and
    // the burst; red is 2.
    EXPECT_EQ(cloud->selectColor, 2);
    EXPECT_FALSE(eye->activeSelf());
    EXPECT_FALSE(sleep->IsPlaying());

    EXPECT_EQ(FramesUntilSpitEnds(), 7);
    // The 0.5 s are counted from the frame the spit ended in: that frame's
    // 1/8 s and three more frames.
    int rest = 0;
    while (!spit->isPlay && rest < 50) {
        Frames(1);
        ++rest;
    }
    EXPECT_EQ(rest, 3);
    EXPECT_EQ(spit->frame, 0) << "each spit starts from its first frame";
}

TEST_F(CloudTest, StopLetsTheCurrentSpitFinishAndEndsEveryLoop) {
    cloud->PlayVomit(MainCloudVomit::ColorName::Blue, 0.5f);
    Frames(2);
    // A second call while spitting: the next spit is yellow, and a second loop runs.
    cloud->PlayVomit(MainCloudVomit::ColorName::Yellow, 0.5f);
    EXPECT_EQ(spit->spriteName, "vomit_b") << "the spit in the air keeps its colour";
    FramesUntilSpitEnds();
    // The pause after a spit takes at most four frames and a spit lasts seven, so after eight
    // frames the next one is in progress.
    Frames(8);
    EXPECT_EQ(spit->spriteName, "vomit_y");

    cloud->StopVomit();
    // Stopping does not cut off the spit in progress, but the eye and the sleep particles come
    // back at once.
    EXPECT_TRUE(spit->isPlay);
    EXPECT_TRUE(eye->activeSelf());
    EXPECT_TRUE(sleep->IsPlaying());
    FramesUntilSpitEnds();
    // 40 frames are 5 s, ten times the interval, so a loop that survived the stop would have
    // started another spit by now.
    Frames(40);
    EXPECT_FALSE(spit->isPlay) << "no loop starts another spit after the stop";
}

TEST_F(CloudTest, RandomColoursComeFromTheFourSpits) {
    // With no interval each spit follows the last in the frame it ends: one every 7 frames.
    cloud->PlayVomit(MainCloudVomit::ColorName::Random, 0.f);
    std::vector<bool> seen(4, false);
    for (int i = 0; i < 100; ++i) {
        // These three are ASSERTs because the colour is used as an index just below, and a cloud
        // that has stopped would make the remaining rounds pointless.
        ASSERT_TRUE(spit->isPlay);
        ASSERT_GE(cloud->selectColor, 0);
        ASSERT_LT(cloud->selectColor, 4);
        seen[static_cast<size_t>(cloud->selectColor)] = true;
        EXPECT_EQ(spit->spriteName, cloud->list_vomitImageNames[static_cast<size_t>(cloud->selectColor)]);
        Frames(7);
    }
    // If the four colours are equally likely, 100 spits miss one of them with a chance of about 4
    // × 0.75^100, roughly one in a trillion, so the test needs no fixed seed.
    EXPECT_EQ(seen, std::vector<bool>(4, true));
}

TEST_F(CloudTest, TheSpitBurstPlaysItsColourAndTheMiddlePartShowsTwoFrames) {
    cloud->PlayVomit(MainCloudVomit::ColorName::Pupple, 0.5f);
    cloud->framelate = 4.f;  // two frames of 1/8 s per middle frame
    // The spit's animation calls the burst by name on the cloud's object.
    EXPECT_EQ(cloud->gameObject()->SendMessage("PlayVomitParticle"), 1);
    // Purple is index 1, so the second burst plays and the others are left alone.
    EXPECT_TRUE(bursts[1]->IsPlaying());
    EXPECT_FALSE(bursts[0]->IsPlaying());
    EXPECT_TRUE(mid->gameObject()->activeSelf());
    // The middle part starts at frame 1 in the call itself, shows frame 2 after two engine frames,
    // and switches its object off after two more.
    EXPECT_EQ(mid->frame, 1);
    Frames(2);
    EXPECT_EQ(mid->frame, 2);
    Frames(2);
    EXPECT_FALSE(mid->gameObject()->activeSelf());
}

TEST_F(CloudTest, MovesOutAndBackInAThirdOfASecondAndReportsTheReturn) {
    cloud->MoveOut();
    // The move takes 1/3 s, so a step covers 0.125 × 3 = 3/8 of the way. Three steps would give
    // 9/8, which is clamped, so x ends at exactly 10.
    Frames(3);
    EXPECT_EQ(tr_root->localPosition(), Vector3(10, 0, 0));
    int back = 0;
    cloud->MoveIn([&] { ++back; });
    EXPECT_FLOAT_EQ(tr_root->localPosition().x, 6.25f) << "3/8 of the way after the first step";
    // The second step reaches 6/8 of the way and is not the end; the third passes 1 and calls
    // back.
    Frames(1);
    EXPECT_EQ(back, 0);
    Frames(1);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(tr_root->localPosition(), Vector3(0, 0, 0));
    Frames(5);
    EXPECT_EQ(back, 1);
}
