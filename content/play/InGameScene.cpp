#include "content/play/InGameScene.h"

#include <array>
#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/effects/EffectPrefabs.h"
#include "content/play/InGameDisplay.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformInterpolation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/SpriteManager.h"
#include "game/play/BackgroundController.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxItemCulling.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"
#include "game/play/RewardObjectController.h"
#include "game/play/UI_InGame.h"
#include "game/toolkit/AlphaMaskSet.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/BestScore.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/InputMgr.h"
#include "game/toolkit/SceneMoveEffect.h"

namespace content::play {

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vector3;

// The markers come down from just above the top of the screen; at the
// threshold (17.5 units down) they reach the character's chest.
constexpr float kMarkerTop = 14.5f;
// The background's zones (beach, sea, sky, space) on its 146-unit strip.
constexpr float kStripBottom = -13.f;  // the strip's foot, at progress 0 the bottom of the view
constexpr float kStripHeight = 146.f;

std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
    return SpriteManager::Instance()->GetSprite(name);
}

using world::Cover;
using world::Picture;

engine::BoxCollider2D* Collider(GameObject* go, engine::Vector2 size, engine::Vector2 offset) {
    auto* col = go->AddComponent<engine::BoxCollider2D>();
    col->SetSize(size);
    col->SetOffset(offset);
    return col;
}

// The box every new box is copied from. Its object is the top of the box;
// the body hangs below it.
GameObject* BuildBoxTemplate(Transform* parent) {
    GameObject* root = GameObject::Create("BoxItem_Base", parent);
    root->SetTag(std::string(EnumName(ED::TagType::BoxItem_Base)));
    auto* box = root->AddComponent<BoxItem>();
    // Boxes slide in fixed steps; drawn between them, they glide.
    root->AddComponent<engine::TransformInterpolation>();
    box->m_bxColMe = Collider(root, {kBoxWidth, kBoxTopDepth}, {0.f, -kBoxTopDepth * 0.5f});

    const float sideHeight = kFloorHeight - kBoxTopDepth;
    const float sideX = (kBoxWidth - kBoxSideWidth) * 0.5f;
    const std::array<std::pair<const char*, float>, 2> sides = {{{"Side_R", sideX}, {"Side_L", -sideX}}};
    for (size_t i = 0; i < sides.size(); ++i) {
        GameObject* side = GameObject::Create(sides[i].first, root->transform());
        side->SetTag(
            std::string(EnumName(i == 0 ? ED::TagType::BoxItem_Side_R : ED::TagType::BoxItem_Side_L)));
        side->transform()->SetLocalPosition({sides[i].second, -kBoxTopDepth - sideHeight * 0.5f, 0.f});
        box->m_bxSide[i] = Collider(side, {kBoxSideWidth, sideHeight}, {});
    }

    GameObject* visual = GameObject::Create("Visual", root->transform());
    visual->transform()->SetLocalPosition({0.f, -kFloorHeight * 0.5f, 0.f});
    auto* sr = visual->AddComponent<SpriteRenderer>();
    sr->SetSortingLayerName("Default");
    auto* skeleton = visual->AddComponent<engine::SkeletonAnimation>();
    // The game's own copy of the box atlas: the transition uses it too.
    skeleton->SetAtlas(GLOBAL::getAtlasLoaded("Atlas_Box"));
    skeleton->SetSkin(BoxItem::SkinName(BoxItem::SkinType::cubelet1_normal));
    skeleton->SetAnimation(0, "idle", true);
    box->m_animBox = skeleton;

    // Only the lowest box stands on the sand, so only it casts a shadow there.
    SpriteRenderer* shadow = Picture("Shadow", root->transform(), "skyhop_shadow", {0.f, -kFloorHeight, 0.f},
                                     "Default", 0, {2.2f, 1.4f, 1.f});
    box->m_goShadow = shadow->gameObject();
    return root;
}

// The tall background strip and its details, under the camera: it slides
// down as the stack grows, from the beach through the sea and the sky to space.
BackgroundController* BuildBackground(Transform* cam) {
    GameObject* go = GameObject::Create("Background", cam);
    go->transform()->SetLocalPosition({0.f, 0.f, 20.f});
    auto* bg = go->AddComponent<BackgroundController>();
    GameObject* root = GameObject::Create("BG_Root", go->transform());
    bg->tr_root = root->transform();
    Transform* r = root->transform();

    if (auto strip = Sprite("bg_strip")) {
        // Stretched over more than any phone's width, to its 146 units of height.
        const float sx = 18.f / strip->size().x;
        const float sy = kStripHeight / strip->size().y;
        Cover(Picture("Strip", r, "bg_strip", {0.f, kStripBottom, 0.f}, "Background", 0, {sx, sy, 1.f}),
              cam->gameObject()->GetComponent<engine::Camera>(), true);
    }
    const auto y = [](float fromBottom) { return kStripBottom + fromBottom; };
    // Beach (0–22): the far island and the low sun over the water line.
    Picture("Sun", r, "bg_sun", {3.4f, y(24.f), 0.f}, "Background", 1);
    Picture("Island", r, "bg_island_far", {-3.4f, y(19.4f), 0.f}, "Background", 2);
    // Sea (22–48): clouds and birds over the open water.
    Picture("Cloud", r, "bg_cloud1", {-4.f, y(26.f), 0.f}, "Background", 2);
    Picture("Cloud", r, "bg_cloud3", {3.5f, y(33.f), 0.f}, "Background", 2);
    Picture("Bird", r, "bg_bird1", {1.6f, y(29.5f), 0.f}, "Background", 3, {0.8f, 0.8f, 1.f});
    Picture("Cloud", r, "bg_cloud2", {-2.5f, y(41.f), 0.f}, "Background", 2);
    Picture("Bird", r, "bg_bird2", {-4.6f, y(45.f), 0.f}, "Background", 3, {0.7f, 0.7f, 1.f});
    // Sky (48–96): thinning clouds.
    for (int i = 0; i < 6; ++i) {
        const std::string cloud = "bg_cloud" + std::to_string(i % 4 + 1);
        Picture("Cloud", r, cloud, {(i % 2 ? 3.8f : -3.9f) + 0.3f * i, y(52.f + 7.5f * i), 0.f}, "Background",
                2, {1.f - 0.06f * i, 1.f - 0.06f * i, 1.f});
    }
    // Space (96–146): stars and planets.
    for (int i = 0; i < 4; ++i)
        Picture("Stars", r, "bg_starfield", {(i % 2 ? 3.6f : -3.6f), y(100.f + 11.f * i), 0.f}, "Background",
                1);
    Picture("Planet", r, "bg_planet1", {-3.8f, y(108.f), 0.f}, "Background", 2);
    Picture("Planet", r, "bg_planet2", {4.f, y(122.f), 0.f}, "Background", 2);
    Picture("Planet", r, "bg_planet3", {-2.6f, y(137.f), 0.f}, "Background", 2);
    for (int i = 0; i < 8; ++i)
        Picture("Twinkle", r, "bg_twinkle" + std::to_string(i % 3 + 1),
                {-5.f + 1.45f * i, y(98.f + 5.7f * i), 0.f}, "Background", 3);

    // The fever picture fills the screen behind the stack, revealed from the
    // bottom up through its mask.
    GameObject* fever = GameObject::Create("FeverBG", go->transform());
    fever->transform()->SetLocalPosition({0.f, 0.f, -1.f});
    GameObject* maskGo = GameObject::Create("Mask", fever->transform());
    auto* mask = maskGo->AddComponent<engine::SpriteMask>();
    mask->SetSprite(Sprite("bg_fever_mask"));
    mask->SetAlphaCutoff(1.f);
    // The wipe sits on the picture's own object: a wipe to hidden switches
    // its object off at the end, which must be the whole picture.
    auto* wipe = fever->AddComponent<AlphaMaskSet>();
    wipe->mask_main = mask;
    SpriteRenderer* picture = Picture("Picture", fever->transform(), "bg_fever", {}, "Background", 10);
    picture->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
    bg->obj_feverBG = fever;
    bg->mask_feverBG = wipe;
    fever->SetActive(false);
    return bg;
}

engine::RectTransform* Marker(const char* name, Transform* canvas, engine::Vector2 anchor) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name, canvas);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta({0.f, 0.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}

void Build(engine::Scene&) {
    // The scene's atlases go with it: held by an object of its own.
    GLOBAL::setSceneAtlasHold(GameObject::Create("SceneAtlases"), "InGame");
    // A run draws every page of the box atlas (any skin lands and crashes,
    // not only the resting frames the other scenes draw) and of the
    // background (it climbs into space): all of them are asked for now and
    // decode with the scene, not at the first landing or the first star.
    for (const char* name : {"Atlas_Box", "Background Atlas"})
        if (auto atlas = GLOBAL::getAtlasLoaded(name))
            atlas->sprites();
    auto* mgr = GameObject::Create("InGameMgr")->AddComponent<InGameMgr>();
    GameObject::Create("InputMgr")->AddComponent<InputMgr>();
    GameObject::Create("BoxItemCulling")->AddComponent<BoxItemCulling>()->m_scrMgr = mgr;
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    // The play objects: boxes and the character share one frame at the
    // world's origin, the sand the first box lands on.
    GameObject* root = GameObject::Create("Root");
    GameObject* boxRoot = GameObject::Create("BoxItemRoot", root->transform());
    GameObject* templates = GameObject::Create("Templates", root->transform());
    templates->SetActive(false);
    GameObject* boxBase = BuildBoxTemplate(templates->transform());
    GameObject* unitRoot = GameObject::Create("UnitRoot", root->transform());
    SpriteRenderer* sand = Picture("Sand", root->transform(), "bg_beach", {0.f, -3.25f, 0.f}, "Background",
                                   20, {1.3f, 1.f, 1.f});

    // The front camera climbs with the stack; the markers and the background
    // hang from it.
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform()->SetLocalPosition({0.f, kCameraLift, 0.f});
    GameObject* camGo = GameObject::Create("Main Camera", rig->transform());
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(GLOBAL::fCamSize);
    cam->SetBackgroundColor(engine::Color::FromBytes(120, 190, 235));
    auto* front = camGo->AddComponent<InGameCam>();
    // The camera climbs in fixed steps, and the markers below it rise in them.
    camGo->AddComponent<engine::TransformInterpolation>();
    front->m_eCamType = InGameCam::CamType::Front;
    GameObject* realGo = GameObject::Create("Real Camera", rig->transform());
    realGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* real = realGo->AddComponent<InGameCam>();
    real->m_eCamType = InGameCam::CamType::Real;

    BackgroundController* bg = BuildBackground(camGo->transform());
    world::Cover(sand, cam, true);

    GameObject* bonus = GameObject::Create("BonusRoot", camGo->transform());
    bonus->transform()->SetLocalPosition({0.f, kMarkerTop, 10.f});
    GameObject* rewardMove = GameObject::Create("Reward50_Move", bonus->transform());
    GameObject* gift = engine::Prefabs::Instantiate(effects::kRewardObjectPath, rewardMove->transform());
    gift->transform()->SetLocalPosition({3.4f, 0.f, 0.f});
    GameObject* bestMove = GameObject::Create("BestScore_Move", bonus->transform());
    rewardMove->AddComponent<engine::TransformInterpolation>();
    bestMove->AddComponent<engine::TransformInterpolation>();
    GameObject* marker = engine::Prefabs::Instantiate(effects::kBestScoreMarkerPath, bestMove->transform());

    // The interface: the display, the edge markers and the popups' root.
    engine::RectTransform* canvasRt = engine::RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<engine::CanvasScaler>();
    canvasRt->gameObject()->AddComponent<engine::Canvas>();
    UI_InGame* ui = BuildInGameDisplay(canvasRt->transform());
    front->m_rectTrnSide = {Marker("Side_Left", canvasRt->transform(), {0.f, 0.5f}),
                            Marker("Side_Right", canvasRt->transform(), {1.f, 0.5f}),
                            Marker("Side_Top", canvasRt->transform(), {0.5f, 1.f}),
                            Marker("Side_Bottom", canvasRt->transform(), {0.5f, 0.f})};
    ui::PopupRoot(canvasRt->transform());

    GameObject* poolGo = engine::Prefabs::Instantiate(effects::kEffectManagerPath);
    auto* pool = poolGo->GetComponent<BEGIEffectManager>();
    engine::RectTransform* goldCounter = nullptr;
    if (ui && ui->m_aniCoinIcon)
        goldCounter = ui->m_aniCoinIcon->gameObject()->GetComponent<engine::RectTransform>();
    if (pool && goldCounter)
        if (auto* coin =
                pool->list_origin[static_cast<size_t>(BEGIEffectManager::EffectType::EFFECT_GET_COIN)]
                    ->GetComponent<EffectGatCoin>())
            coin->rt_goal = goldCounter;
    auto* giftCtl = gift->GetComponent<RewardObjectController>();
    if (giftCtl)
        giftCtl->tr_goal = goldCounter;

    GameObject* transition = engine::Prefabs::Instantiate("[Prefab]/SceneMoveEffect");

    mgr->m_scrSceneMoveEff = transition ? transition->GetComponent<SceneMoveEffect>() : nullptr;
    mgr->m_goRoot = root;
    mgr->m_scrFrontCam = front;
    mgr->m_scrRealCam = real;
    mgr->m_scrUI = ui;
    mgr->m_scrBG = bg;
    mgr->m_trnBestScore_Move = bestMove->transform();
    mgr->m_goUnitRoot = unitRoot;
    mgr->m_trnBoxItemRoot = boxRoot->transform();
    mgr->m_v3BoxItemCreatePoint = {kBoxSpawnX, kFloorHeight, 0.f};
    mgr->m_goBoxItemBase = boxBase;
    mgr->m_scrReward50 = giftCtl;
    mgr->m_trnReward50_Move = rewardMove->transform();
    mgr->m_scrBestScore = marker ? marker->GetComponent<BestScore>() : nullptr;
}

}  // namespace

void RegisterInGameScene() {
    engine::SceneManager::RegisterScene("InGame", Build);
}

}  // namespace content::play
