/*
 * Builds small scenes in code, steps the engine with Frames(n) and reads back transforms, alphas,
 * materials and counters. A frame is 1/8 s here, so the expected values follow from a rate times
 * n/8, and these fractions are exact in binary. Methods meant for animation events are called by
 * name through SendMessage, except in the last test, where a real clip fires them. The sound
 * manager, the account and the screen-move hooks are reached through static accessors and not
 * through the scene, so tests that use them prepare or clear them explicitly.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/AnimationEventTrigger.h"
#include "game/toolkit/BiController.h"
#include "game/toolkit/CameraCopy.h"
#include "game/toolkit/GetCameraSize.h"
#include "game/toolkit/GlowColorRandomizer.h"
#include "game/toolkit/GroupAlpha.h"
#include "game/toolkit/ScrollTex.h"
#include "game/toolkit/SeaWave.h"
#include "game/toolkit/SoundMgr.h"

using namespace engine;

namespace {

// Wave phases are in degrees while std::sin takes radians; SinDeg(45) gives about 0.707.
float SinDeg(float d) {
    return std::sin(d * Mathf::Deg2Rad);
}

}  // namespace

TEST_F(AnimTest, SeaWaveNeighboursSwayAndBreatheInOppositeDirections) {
    auto* sea = GameObject::Create("Sea")->AddComponent<SeaWave>();
    std::vector<GameObject*> strips;
    // The order matters: the strip at 0.5 gets index 0 and the one at -0.5 gets index 1, and the
    // sway direction depends on whether the index is even or odd.
    for (float x : {0.5f, -0.5f}) {
        GameObject* strip = GameObject::Create("Wave");
        strip->transform()->SetLocalPosition({x, 4.f, 0.f});
        strip->AddComponent<SpriteRenderer>();
        strip->AddComponent<GroupAlpha>();
        strips.push_back(strip);
        sea->list_objWave.emplace_back(strip);
    }
    // The range becomes a middle and a half-width: (0.2 + 0.8) / 2 = 0.5 and (0.8 - 0.2) / 2 =
    // 0.3.
    sea->waveAlphaRange = {0.2f, 0.8f};
    sea->wavePendPower = 90.f;
    Frames(1);  // Start, then the first step with the starting phases
    EXPECT_TRUE(sea->isPlay);
    EXPECT_FLOAT_EQ(sea->alphaLen, 0.3f);
    EXPECT_FLOAT_EQ(sea->alphaMid, 0.5f);
    // Phases start at rest x × 90: 45° and -45°; odd strips sway the other way.
    EXPECT_NEAR(strips[0]->transform()->localPosition().x, 0.5f + SinDeg(45.f), 1e-5f);
    // The sign flips twice, once for the odd strip and once for the negative phase, so this strip
    // also moves right: -0.5 + 0.707 = 0.207, while strip 0 goes to 0.5 + 0.707 = 1.207.
    EXPECT_NEAR(strips[1]->transform()->localPosition().x, -0.5f - SinDeg(-45.f), 1e-5f);
    // The drift is 0.25 units a second downwards, so one frame of 1/8 s takes 0.03125 off the rest
    // height of 4.
    EXPECT_FLOAT_EQ(strips[0]->transform()->localPosition().y, 4.f - 0.25f * 0.125f);

    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float a0 = strips[0]->GetComponent<GroupAlpha>()->alpha;
        const float a1 = strips[1]->GetComponent<GroupAlpha>()->alpha;
        EXPECT_NEAR(a0 + a1, 1.f, 1e-5f) << "half a cycle apart around the middle";
        EXPECT_GE(a0, 0.2f - 1e-5f);
        EXPECT_LE(a0, 0.8f + 1e-5f);
        // The renderer must show the alpha of this same frame. If GroupAlpha applied its value
        // before SeaWave wrote the new one, the sprite would lag a frame behind and this would
        // fail.
        EXPECT_NEAR(strips[0]->GetComponent<SpriteRenderer>()->alpha(), a0, 1e-6f);
    }
    // The phase is kept within one turn instead of growing without end; the small margin allows
    // for float rounding.
    EXPECT_LT(sea->list_wavePend[0], 360.f + 1e-3f);

    // Stopping freezes the strip where it is, with both sway and drift halted; it does not go back
    // to its rest position.
    sea->PlayWave(false);
    const Vector3 held = strips[0]->transform()->localPosition();
    Frames(3);
    EXPECT_EQ(strips[0]->transform()->localPosition(), held);
}

TEST_F(AnimTest, SeaWaveWithoutSwayOnlyDrifts) {
    auto* sea = GameObject::Create("Sea")->AddComponent<SeaWave>();
    GameObject* strip = GameObject::Create("Wave");
    strip->transform()->SetLocalPosition({2.f, 0.f, 0.f});
    // This strip has neither a SpriteRenderer nor a GroupAlpha, so the wave also has to run on an
    // object that can show no alpha.
    sea->list_objWave.emplace_back(strip);
    // With a sway length of 0 the phase has no effect on x, which stays at 2. The drift does not
    // depend on it: 8 frames are 1 s, so y falls by 0.25.
    sea->wavePendLen = 0.f;
    Frames(8);
    EXPECT_FLOAT_EQ(strip->transform()->localPosition().x, 2.f);
    EXPECT_FLOAT_EQ(strip->transform()->localPosition().y, -0.25f);
}

TEST_F(AnimTest, GroupAlphaClampsAndReachesHiddenPartsToo) {
    GameObject* root = GameObject::Create("Group");
    auto* a = root->AddComponent<SpriteRenderer>();
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    auto* b = hidden->AddComponent<SpriteRenderer>();
    // The child is switched off before the group is added, so the group has to look for renderers
    // on inactive objects too; a search limited to active ones would leave b untouched.
    hidden->SetActive(false);
    auto* group = root->AddComponent<GroupAlpha>();
    group->alpha = 1.7f;
    Frames(1);
    // The clamped value is written back to the field itself, so whoever reads alpha after the
    // frame sees 1 and not 1.7.
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    group->alpha = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(a->alpha(), 0.3f);
    EXPECT_FLOAT_EQ(b->alpha(), 0.3f);
    group->alpha = -2.f;
    Frames(1);
    EXPECT_FLOAT_EQ(a->alpha(), 0.f);
}

TEST_F(AnimTest, ScrollTexMovesOnlyItsOwnRenderersTexture) {
    auto shared = Material::Create(ShaderKind::Sprite, "stars");
    GameObject* go = GameObject::Create("Starfield");
    auto* sr = go->AddComponent<SpriteRenderer>();
    // Both renderers start on one material. Scrolling that one directly would move the other
    // sprite's texture as well.
    sr->SetSharedMaterial(shared);
    auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
    other->SetSharedMaterial(shared);
    auto* scroll = go->AddComponent<ScrollTex>();
    scroll->x = 0.5f;
    scroll->y = -1.f;
    // Four frames are 0.5 s, so the offset is (0.5 × 0.5, -1 × 0.5) = (0.25, -0.5). A negative
    // speed simply runs the other way, and the offset is not wrapped into 0..1.
    Frames(4);
    EXPECT_EQ(scroll->offset, Vector2(0.25f, -0.5f));
    EXPECT_EQ(sr->material()->mainTextureOffset(), Vector2(0.25f, -0.5f));
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0.f, 0.f));
    EXPECT_EQ(other->sharedMaterial(), shared);
}

TEST_F(AnimTest, GetCameraSizeAnchorsTheNineDirectionsOnTheEdgeMarkers) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({1.f, 2.f, -10.f});
    auto* size = camGo->AddComponent<GetCameraSize>();
    size->cam = camGo->AddComponent<Camera>();
    // The slots of list_trans are read by position: left, right, top, bottom. Only x counts for
    // the first two and only y for the last two.
    const Vector3 edges[4] = {{-4.f, 0.f, 0.f}, {6.f, 0.f, 0.f}, {0.f, 10.f, 0.f}, {0.f, -6.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        GameObject* marker = GameObject::Create("Edge");
        marker->transform()->SetPosition(edges[i]);
        size->list_trans[static_cast<size_t>(i)] = marker->transform();
    }
    // Width is right minus left, 6 - (-4) = 10, and height is top minus bottom, 10 - (-6) = 16.
    EXPECT_EQ(size->GetScreenSizetoWorldpoint(), Vector2(10.f, 16.f));

    using D = GetCameraSize::Direction;
    struct Case {
        D dir;
        Vector3 expected;
    };
    // Each pivot takes x from the left or right marker and y from the top or bottom one, with the
    // centre at (1, 2). That is the camera's position and also the midpoint of the markers: (-4 +
    // 6) / 2 and (10 - 6) / 2. The z comes from the camera, -10, although the markers lie at 0.
    // CUSTOM has no anchor and gives x = y = 0.
    for (const Case& c : {Case{D::LEFT_TOP, {-4, 10, -10}}, Case{D::CENTER_TOP, {1, 10, -10}},
                          Case{D::RIGHT_TOP, {6, 10, -10}}, Case{D::LEFT_CENTER, {-4, 2, -10}},
                          Case{D::CENTER, {1, 2, -10}}, Case{D::RIGHT_CENTER, {6, 2, -10}},
                          Case{D::LEFT_BOTTOM, {-4, -6, -10}}, Case{D::CENTER_BOTTOM, {1, -6, -10}},
                          Case{D::RIGHT_BOTTOM, {6, -6, -10}}, Case{D::CUSTOM, {0, 0, -10}}})
        EXPECT_EQ(size->GetCameraPivotPosition(c.dir), c.expected) << static_cast<int>(c.dir);
}

TEST_F(AnimTest, CameraCopyFollowsTheOriginalsSizeAndClipPlanes) {
    auto* origin = GameObject::Create("Main")->AddComponent<Camera>();
    origin->SetOrthographicSize(13.f);
    origin->SetNearClipPlane(0.1f);
    origin->SetFarClipPlane(500.f);
    GameObject* copyGo = GameObject::Create("Overlay");
    auto* own = copyGo->AddComponent<Camera>();
    auto* copy = copyGo->AddComponent<CameraCopy>();
    copy->cam_origin = origin;
    // No frame has run yet, so the copy finds the camera on its own object as soon as it is added;
    // that camera therefore has to be there first.
    EXPECT_EQ(copy->cam, own);
    Frames(1);
    EXPECT_FLOAT_EQ(own->orthographicSize(), 13.f);
    EXPECT_FLOAT_EQ(own->nearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(own->farClipPlane(), 500.f);
    EXPECT_TRUE(copy->isOrtho);
    // A later change has to arrive as well, so copying once at the start would not be enough.
    origin->SetOrthographicSize(16.f);
    Frames(1);
    EXPECT_FLOAT_EQ(own->orthographicSize(), 16.f);
}

TEST_F(AnimTest, GlowBreathesBackAndForthAndGoesWithTheComponent) {
    GameObject* go = GameObject::Create("Piece");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetAlpha(0.6f);
    auto* glow = go->AddComponent<GlowColorRandomizer>();
    ASSERT_TRUE(glow->glowEffect);
    EXPECT_EQ(glow->glowEffect->shader(), ShaderKind::Glow);
    EXPECT_EQ(sr->sharedMaterial(), glow->glowEffect);
    // At 0.5 s the gradient is half-way from red to blue, which gives r = b = 0.5, and the
    // brightness is 0.2 + 0.5 × (1.2 - 0.2) = 0.7.
    glow->color.colorKeys = {{0.f, Color(1, 0, 0)}, {1.f, Color(0, 0, 1)}};
    glow->brightnessRange = {0.2f, 1.2f};

    Frames(4);  // 0.5 s up
    EXPECT_FLOAT_EQ(glow->glowEffect->GetFloat("_GlowBrightness"), 0.7f);
    const Color half = glow->glowEffect->GetColor("_GlowColor");
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.6f) << "the halo keeps the sprite's own alpha";

    Frames(5);  // 1.125 s: past the top, it turns
    EXPECT_FALSE(glow->isAdd);
    EXPECT_FLOAT_EQ(glow->glowEffect->GetFloat("_GlowBrightness"), 1.2f) << "the fraction is clamped";
    // The timer itself is not clamped at the top, only the fraction made from it: it counts down
    // from 1.125, and four frames later it is 1.125 - 0.5 = 0.625.
    Frames(4);
    EXPECT_FLOAT_EQ(glow->timer, 0.625f);
    // Six more frames give 0.625 - 0.75 = -0.125, and passing 0 turns the direction round again.
    Frames(6);  // below 0: rising again
    EXPECT_TRUE(glow->isAdd);

    // Disabling takes the glow material off the renderer but keeps glowEffect, so enabling puts
    // the same material back.
    glow->SetEnabled(false);
    EXPECT_FALSE(sr->sharedMaterial()) << "the plain sprite comes back";
    glow->SetEnabled(true);
    EXPECT_EQ(sr->sharedMaterial(), glow->glowEffect);
}

namespace {

class EventTriggerTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        GameObject* go = GameObject::Create("Logo");
        trigger = go->AddComponent<AnimationEventTrigger>();
        for (int i = 0; i < 2; ++i) {
            auto* ps = GameObject::Create("Sparkle", go->transform())->AddComponent<ParticleSystem>();
            // Stopped here so that IsPlaying() in a test can only come from the trigger.
            ps->Stop(true);
            trigger->particles.emplace_back(ps);
        }
    }
    void TearDown() override {
        // The hooks are static and outlive the scene. The handlers added by a test capture its
        // local counters by reference, so they must be gone before another test raises the events.
        AnimationEventTrigger::MoveScreenHook().Clear();
        AnimationEventTrigger::MoveScreenFinishHook().Clear();
        AnimTest::TearDown();
    }
    ParticleSystem* particle(int i) const { return trigger->particles[static_cast<size_t>(i)].get(); }
    AnimationEventTrigger* trigger = nullptr;
};

}  // namespace

TEST_F(EventTriggerTest, ClipEventsPlayTheParticleTheyName) {
    EXPECT_EQ(trigger->gameObject()->SendMessage("PlayParticle", 1), 1);
    EXPECT_TRUE(particle(1)->IsPlaying());
    EXPECT_FALSE(particle(0)->IsPlaying());
    // The event without an argument plays the first particle of the list.
    trigger->gameObject()->SendMessage("PlayParticleEvent");
    EXPECT_TRUE(particle(0)->IsPlaying());
    // A slot the list does not have plays nothing and breaks nothing.
    trigger->PlayParticle(2);
    trigger->PlayParticle(-1);
    trigger->PlaySound(5);
}

TEST_F(EventTriggerTest, TheSoundEventPlaysTheListedSoundThroughTheSoundManager) {
    // The tables come first, because the sound manager loads its clips from the rows of the sound
    // table.
    TableMgr::Instance()->setUp();
    SoundMgr::Instance()->setUp();
    ASSERT_TRUE(SoundMgr::Instance()->Clip(ED::SoundType::Main_Go_Finish))
        << "built sounds under SKYHOP_ASSETS";
    trigger->clips = {ED::SoundType::ButtonClick, ED::SoundType::Main_Go_Finish};
    // The number is an index into clips, not a sound type: 1 selects Main_Go_Finish, and
    // ButtonClick at 0 must stay silent.
    trigger->gameObject()->SendMessage("PlaySound", 1);
    EXPECT_TRUE(SoundMgr::Instance()->IsPlay_FX(ED::SoundType::Main_Go_Finish));
    EXPECT_FALSE(SoundMgr::Instance()->IsPlay_FX(ED::SoundType::ButtonClick));
}

TEST_F(EventTriggerTest, VibratesOnlyWhenThePlayerHasVibrationOn) {
    for (bool on : {false, true}) {
        // Cleared in each round, so the count belongs to this setting alone.
        device.ClearRecords();
        Account::Instance()->setVibes(on);
        trigger->gameObject()->SendMessage("PlayVibration");
        EXPECT_EQ(device.vibrations().size(), on ? 1u : 0u) << "vibration " << on;
    }
}

TEST_F(EventTriggerTest, TheScreenMoveEventsReachWhoeverListens) {
    int checks = 0, finishes = 0;
    using Handler = Event<>::Handler;
    AnimationEventTrigger::MoveScreenHook() += Handler::From([&] { ++checks; });
    AnimationEventTrigger::MoveScreenFinishHook() += Handler::From([&] { ++finishes; });
    trigger->gameObject()->SendMessage("MoveScreen");
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(finishes, 0);
    trigger->gameObject()->SendMessage("MoveScreenFinish");
    EXPECT_EQ(finishes, 1);
}

TEST_F(AnimTest, BiControllerReportsTheEndOfItsDefaultClip) {
    GameObject* go = GameObject::Create("Intro");
    auto* anim = go->AddComponent<Animation>();
    // The clip must not start by itself; otherwise its end could come before setPlay has stored
    // the callback.
    anim->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "bi_intro";
    clip->SetLength(0.5f);
    // The finish event lies exactly on the clip's end at 0.5 s, so the last moment of the clip
    // still has to fire its events.
    clip->events = {{0.25f, "cbAnim_PlaySound", {1}}, {0.5f, "cbAnim_Finish", {}}};
    anim->AddClip(clip);
    anim->SetDefaultClip("bi_intro");
    auto* bi = go->AddComponent<BiController>();

    int finished = 0;
    bi->setPlay([&] { ++finished; });
    EXPECT_EQ(bi->m_anim, anim);
    // Three frames reach 0.375 s, short of the finish event at 0.5 s. Two more pass it, and the
    // four after that show that the callback is not repeated.
    Frames(3);
    EXPECT_EQ(finished, 0);
    Frames(2);
    EXPECT_EQ(finished, 1);
    Frames(4);
    EXPECT_EQ(finished, 1);
}
