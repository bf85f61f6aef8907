#include <array>
#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/effects/EffectKit.h"
#include "content/main/MainScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/SpriteManager.h"
#include "game/shell/MainSceneController.h"
#include "game/toolkit/LumpAnimation.h"
#include "game/toolkit/MainCloudVomit.h"
#include "game/toolkit/SpriteAnimation.h"

namespace content::main {

namespace {

using namespace engine;
using KI = KeyInterpolation;
using clips::ClipBuilder;

// The world is laid out in the play scene's units (its camera shows 26 of
// them), so the beach, the sea and the sky stand where a run begins; the
// root scales them to this scene's camera.
constexpr float kWorldScale = kCamSize / 13.f;
// The play camera looks 4 units above the sand a run starts on.
constexpr float kWorldLift = 4.f;
// The strip of the play scene's background, squeezed to half its height so
// the beach, the sea and the first of the sky all fit on one screen.
constexpr float kStripBottom = -11.f;
constexpr float kStripHeight = 73.f;

// Where the character stands: on the island, a little below the middle.
constexpr float kUnitY = 2.6f;
constexpr float kUnitScale = 2.f;
// It falls in from above the top of the screen.
constexpr float kFallFromY = 21.f;

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return SpriteManager::Instance()->GetSprite(name);
}

using world::Cover;
using world::Picture;

// A sprite that shows the frames "<frames><n>".
SpriteAnimation* Frames(const char* name, Transform* parent, const std::string& frames, Vector3 at,
                        const char* layer, int order) {
    SpriteRenderer* sr = Picture(name, parent, frames + "0", at, layer, order);
    auto* sa = sr->gameObject()->AddComponent<SpriteAnimation>();
    sa->obj_sprite = sr;
    sa->spriteName = frames;
    return sa;
}

// Keys that step a frame number through first..last, one every `step` seconds from `start`.
std::vector<Keyframe> FrameKeys(int first, int last, float step, float start = 0.f) {
    std::vector<Keyframe> keys;
    for (int f = first; f <= last; ++f)
        keys.emplace_back(start + step * static_cast<float>(f - first), static_cast<float>(f), KI::Constant);
    return keys;
}

void BuildBackdrop(Transform* root, engine::Camera* cam) {
    if (auto strip = Sprite("bg_strip"))
        Cover(Picture("Strip", root, "bg_strip", {0.f, kStripBottom, 0.f}, "Background", 0,
                      {18.f / strip->size().x, kStripHeight / strip->size().y, 1.f}),
              cam, true);
    const auto y = [](float fromBottom) { return kStripBottom + fromBottom; };
    Picture("Sun", root, "bg_sun", {3.9f, y(25.5f), 0.f}, "Background", 1);
    Picture("Island", root, "bg_island_far", {-3.8f, y(21.f), 0.f}, "Background", 2);
    Picture("Cloud", root, "bg_cloud2", {-4.7f, y(27.f), 0.f}, "Background", 2, {0.9f, 0.9f, 1.f});
    Picture("Cloud", root, "bg_cloud3", {5.f, y(20.5f), 0.f}, "Background", 2, {0.8f, 0.8f, 1.f});
    Picture("Bird", root, "bg_bird1", {-4.2f, y(25.2f), 0.f}, "Background", 3, {0.7f, 0.7f, 1.f});
    Cover(Picture("Sand", root, "bg_beach", {0.f, -5.6f, 0.f}, "Background", 20, {1.3f, 1.f, 1.f}), cam,
          true);
}

std::shared_ptr<AnimationClip> IdleClip() {
    return ClipBuilder(MainSceneController::kIdleClip, 0.75f, WrapMode::Loop)
        .Track("", "localPosition.y", {{0.f, kUnitY, KI::Constant}})
        .Track("Body", "SpriteAnimation.frame", FrameKeys(0, 5, 0.125f))
        .Track("Back", "SpriteAnimation.frame", FrameKeys(0, 5, 0.125f))
        .Track("Back", "active", {{0.f, 1.f, KI::Constant}})
        .Track("Shadow", "active", {{0.f, 1.f, KI::Constant}})
        .clip;
}

// A crouch, the spring, and up and away off the top of the screen.
std::shared_ptr<AnimationClip> JumpClip() {
    return ClipBuilder(MainSceneController::kJumpClip, 0.95f)
        .Track("", "localPosition.y", {{0.f, kUnitY}, {0.2f, kUnitY, KI::EaseIn}, {0.95f, kUnitY + 24.f}})
        .Track("Body", "SpriteAnimation.frame",
               {{0.f, 0.f, KI::Constant},
                {0.1f, 1.f, KI::Constant},
                {0.2f, 2.f, KI::Constant},
                {0.36f, 3.f, KI::Constant},
                {0.55f, 4.f, KI::Constant}})
        .Track("Back", "active", {{0.f, 0.f, KI::Constant}})
        .Track("Shadow", "active", {{0.f, 1.f, KI::Constant}, {0.24f, 0.f, KI::Constant}})
        .clip;
}

std::shared_ptr<AnimationClip> FallClip() {
    return ClipBuilder("main_unit_fall", 0.9f)
        .Track("", "localPosition.y", {{0.f, kFallFromY, KI::EaseIn}, {0.9f, kUnitY}})
        .Track("", "SpriteAnimation.frame",
               {{0.f, 0.f, KI::Constant},
                {0.1f, 1.f, KI::Constant},
                {0.2f, 2.f, KI::Constant},
                {0.3f, 3.f, KI::Constant},
                {0.4f, 0.f, KI::Constant},
                {0.5f, 1.f, KI::Constant},
                {0.6f, 2.f, KI::Constant},
                {0.7f, 3.f, KI::Constant},
                {0.8f, 0.f, KI::Constant}})
        .clip;
}

// A one-shot picture on a child that the clip shows and hides: the
// animation lives on the parent, which stays active.
Animation* OneShot(const char* name, Transform* parent, const std::string& frames, Vector3 at, int order,
                   std::shared_ptr<AnimationClip> clip) {
    GameObject* holder = GameObject::Create(name, parent);
    holder->transform()->SetLocalPosition(at);
    SpriteAnimation* sa = Frames("Picture", holder->transform(), frames, {}, "Effect", order);
    sa->gameObject()->SetActive(false);
    return clips::Animate(holder, clip);
}

std::shared_ptr<AnimationClip> DustClip() {
    return ClipBuilder("main_dust", 0.4f)
        .Track("Picture", "active", {{0.f, 1.f, KI::Constant}, {0.4f, 0.f, KI::Constant}})
        .Track("Picture", "SpriteAnimation.frame", FrameKeys(0, 4, 0.08f))
        .clip;
}

// The big coin of a payout: it pops up over the island, spins, and flies
// into the gold counter at the top left.
std::shared_ptr<AnimationClip> GetCoinClip() {
    const float goalX = -4.4f / kWorldScale;
    const float goalY = 8.7f / kWorldScale + kWorldLift;
    std::vector<Keyframe> spin;
    for (int i = 0; i < 18; ++i)
        spin.emplace_back(0.09f * static_cast<float>(i), static_cast<float>(i % 6), KI::Constant);
    return ClipBuilder("main_get_coin", 1.7f)
        .Track("Picture", "active", {{0.f, 1.f, KI::Constant}, {1.7f, 0.f, KI::Constant}})
        .Track("Picture", "SpriteAnimation.frame", std::move(spin))
        .Track("Picture", "localScale.x",
               {{0.f, 0.f}, {0.25f, 3.4f, KI::EaseOut}, {0.35f, 3.f}, {1.2f, 3.f}, {1.7f, 0.8f}})
        .Track("Picture", "localScale.y",
               {{0.f, 0.f}, {0.25f, 3.4f, KI::EaseOut}, {0.35f, 3.f}, {1.2f, 3.f}, {1.7f, 0.8f}})
        .Track("Picture", "localPosition.x", {{0.f, 0.f}, {1.2f, 0.f, KI::EaseIn}, {1.7f, goalX}})
        .Track("Picture", "localPosition.y", {{0.f, 5.f}, {1.2f, 5.6f, KI::EaseIn}, {1.7f, goalY}})
        .clip;
}

ParticleSystem* CoinRain(Transform* parent) {
    GameObject* go = GameObject::Create("CoinRain", parent);
    go->transform()->SetLocalPosition({0.f, 18.5f, 0.f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 2.6f;
    ps->rateOverTime = 26.f;
    ps->maxParticles = 90;
    ps->startLifetimeMin = 2.6f;
    ps->startLifetimeMax = 3.2f;
    ps->startSpeedMin = 0.f;
    ps->startSpeedMax = 1.5f;
    ps->startSizeMin = 0.55f;
    ps->startSizeMax = 0.85f;
    ps->startRotationMin = 0.f;
    ps->startRotationMax = 360.f;
    ps->angularVelocityMin = -200.f;
    ps->angularVelocityMax = 200.f;
    ps->gravityModifier = 0.45f;
    ps->shape = ParticleShape::Box;
    ps->boxSize = {15.f, 0.5f};
    ps->colorOverLifetimeStart = Color::white();
    ps->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.6f);
    ps->sprite = Sprite("main_coin0");
    ps->SetSortingLayerName("Effect");
    ps->SetSortingOrder(30);
    return ps;
}

// The sleepy cloud; its spits pour from its mouth.
MainCloudVomit* BuildCloud(Transform* parent) {
    GameObject* cloudGo = GameObject::Create("Cloud", parent);
    cloudGo->transform()->SetLocalPosition({0.f, 10.3f, 0.f});
    cloudGo->transform()->SetLocalScale({1.35f, 1.35f, 1.f});
    GameObject* root = GameObject::Create("CloudRoot", cloudGo->transform());
    Transform* r = root->transform();
    Picture("Body", r, "cloud_main", {}, "Default", 10);
    Picture("EyeOpen", r, "cloud_eye_open", {}, "Default", 11);
    SpriteRenderer* sleep = Picture("EyeSleep", r, "cloud_eye_sleep", {}, "Default", 12);

    // The spit hangs from the mouth; its cloud object carries the cloud's
    // controller, so the spit's frame event reaches it.
    GameObject* spitGo = GameObject::Create("Vomit", r);
    spitGo->transform()->SetLocalPosition({0.f, -0.44f, 0.f});
    auto* spitSr = spitGo->AddComponent<SpriteRenderer>();
    spitSr->SetSortingLayerName("Default");
    spitSr->SetSortingOrder(9);
    auto* spit = spitGo->AddComponent<LumpAnimation>();
    spit->obj_sprite = spitSr;
    spit->spriteName = "vomit_b";
    spit->frame = 7;  // no such frame: nothing shows until the first spit
    spit->frameLate = 12.f;
    spit->frameStart = 0;
    spit->frameEnd = 6;
    spit->isLoop = false;
    spit->isAddEvent = "PlayVomitParticle";
    spit->isAddEventFrame = 5;
    auto* cloud = spitGo->AddComponent<MainCloudVomit>();
    cloud->tr_root = r;
    cloud->ani_vomit = spit;
    cloud->obj_sleepEye = sleep->gameObject();

    SpriteAnimation* mid = Frames("VomitMid", r, "vomit_b_mid", {0.f, -0.5f, 0.f}, "Default", 13);
    mid->gameObject()->SetActive(false);
    cloud->sa_vmoit_mid = mid;

    // Where a spit lands it bursts into little cubelets of its colour, one
    // burst per colour in the order of the spits (blue, purple, red, yellow).
    const std::array<const char*, 4> cubelets = {"cubelet2_normal_idle_0", "cubelet4_normal_idle_0",
                                                 "cubelet1_normal_idle_0", "cubelet3_normal_idle_0"};
    for (const char* cubelet : cubelets) {
        effects::kit::Burst look;
        look.count = 7;
        look.lifeMin = 0.6f;
        look.lifeMax = 0.9f;
        look.speedMin = 2.5f;
        look.speedMax = 4.5f;
        look.sizeMin = 0.35f;
        look.sizeMax = 0.55f;
        look.spinMin = -260.f;
        look.spinMax = 260.f;
        look.randomRotation = true;
        look.angle = 60.f;
        look.gravity = 0.8f;
        look.endColor = Color(1.f, 1.f, 1.f, 0.f);
        look.grow = {{0.f, 0.6f}, {0.2f, 1.f}, {1.f, 0.8f}};
        ParticleSystem* ps = effects::kit::BurstObject("Splash", r, look, {0.f, -3.3f, 0.f}, 20);
        ps->sprite = ui::Sprite("Atlas_Main", cubelet);
        cloud->ptc_vomit.push_back(ps);
    }

    GameObject* zzzGo = GameObject::Create("Zzz", r);
    zzzGo->transform()->SetLocalPosition({1.3f, 0.6f, 0.f});
    auto* zzz = zzzGo->AddComponent<ParticleSystem>();
    zzz->looping = true;
    zzz->playOnAwake = true;
    zzz->duration = 3.f;
    zzz->rateOverTime = 0.9f;
    zzz->maxParticles = 6;
    zzz->startLifetimeMin = zzz->startLifetimeMax = 2.4f;
    zzz->startSpeedMin = 0.35f;
    zzz->startSpeedMax = 0.5f;
    zzz->startSizeMin = 0.9f;
    zzz->startSizeMax = 1.1f;
    zzz->angle = 15.f;
    zzz->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
    zzz->sizeOverLifetime = effects::kit::Curve({{0.f, 0.6f}, {1.f, 1.2f}});
    zzz->sprite = Sprite("cloud_zzz1");
    zzz->SetSortingLayerName("Default");
    zzz->SetSortingOrder(14);
    cloud->ptc_sleep = zzz;
    return cloud;
}

}  // namespace

MainSceneController* BuildMainWorld(engine::Camera* camera) {
    GameObject* rootGo = GameObject::Create("World");
    Transform* root = rootGo->transform();
    root->SetLocalScale({kWorldScale, kWorldScale, 1.f});
    root->SetLocalPosition({0.f, -kWorldLift * kWorldScale, 0.f});
    auto* ctl = rootGo->AddComponent<MainSceneController>();

    BuildBackdrop(root, camera);
    Picture("MainIsland", root, "main_island", {0.f, kUnitY - 0.5f, 0.f}, "Default", 0, {1.15f, 1.15f, 1.f});

    // The two decorations on the island, one for each unit.
    ctl->list_lump[0] =
        Picture("Lump_Normal", root, "main_lump_normal", {-2.1f, kUnitY - 0.28f, 0.f}, "Default", 1)
            ->gameObject();
    ctl->list_lump[1] =
        Picture("Lump_Guts", root, "main_lump_guts", {2.2f, kUnitY - 0.3f, 0.f}, "Default", 1)->gameObject();

    // The standing character: its tails behind, its body in front.
    GameObject* unitGo = GameObject::Create("Unit", root);
    unitGo->transform()->SetLocalPosition({0.f, kUnitY, 0.f});
    unitGo->transform()->SetLocalScale({kUnitScale, kUnitScale, 1.f});
    // The main screen draws its character from its own atlas alone (the run's
    // atlas of the hero holds frames of the same names): the shadow's copy
    // and the entrance's fall.
    Picture("Shadow", unitGo->transform(), "main_unit_shadow", {0.f, 0.f, 0.f}, "Default", 2,
            {0.9f, 0.9f, 1.f});
    ctl->sa_unit_back = Frames("Back", unitGo->transform(), "mainidle_normal_back", {}, "Default", 3);
    ctl->sa_unit = Frames("Body", unitGo->transform(), "mainidle_normal_body", {}, "Default", 4);
    ctl->ani_unit = clips::Animate(unitGo, {IdleClip(), JumpClip()});

    SpriteAnimation* fall =
        Frames("UnitFall", root, "skyhop_normal_fall_right", {0.f, kFallFromY, 0.f}, "Default", 4);
    fall->atlasName = "Main Atlas";
    fall->transform()->SetLocalScale({kUnitScale, kUnitScale, 1.f});
    ctl->sa_unit_fall = fall;
    ctl->ani_unit_fall = clips::Animate(fall->gameObject(), FallClip());

    Animation* dust = OneShot("Dust", root, "main_dust", {0.f, kUnitY, 0.f}, 5, DustClip());
    dust->transform()->SetLocalScale({1.8f, 1.8f, 1.f});
    ctl->ani_dust = dust;

    ctl->cloud_main = BuildCloud(root);
    ctl->ani_getCoin = OneShot("GetCoin", root, "main_coin", {}, 40, GetCoinClip());
    ctl->ptc_coinRain = CoinRain(root);
    return ctl;
}

}  // namespace content::main
