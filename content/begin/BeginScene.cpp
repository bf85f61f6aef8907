/*
 * Builds and registers the start scene: a sky, the logo and a white cover on one canvas, with
 * BeginMgr in charge. Two clips move these pieces by path, so the object names given in Build and
 * the paths in the clips must stay the same. The objects are built in the state the clips start
 * from.
 */
#include "content/begin/BeginScene.h"

#include <memory>

#include "content/ToolkitContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/shell/BeginMgr.h"

namespace content::begin {

namespace {

using namespace engine;
using KI = KeyInterpolation;

constexpr Color kSky = Color::FromBytes(120, 190, 235);

// The emblem bounces in, the name rises under it, and both breathe gently
// while the game loads and for the logo's last seconds.
std::shared_ptr<AnimationClip> LogoClip() {
    // The scale shoots up to 1.12 at 0.35 s, dips to 0.95 at 0.5 s and settles at 1 at 0.62 s. The
    // name waits until 0.45 s, then rises 50 units while fading in, and is done at 0.8 s.
    return clips::ClipBuilder(BeginMgr::kLogoClip, 1.1f)
        .Track("Logo/Emblem", "localScale.x",
               {{0.f, 0.f}, {0.35f, 1.12f, KI::EaseOut}, {0.5f, 0.95f}, {0.62f, 1.f}})
        .Track("Logo/Emblem", "localScale.y",
               {{0.f, 0.f}, {0.35f, 1.12f, KI::EaseOut}, {0.5f, 0.95f}, {0.62f, 1.f}})
        .Track("Logo/Name", "Image.color.a", {{0.f, 0.f}, {0.45f, 0.f}, {0.8f, 1.f}})
        .Track("Logo/Name", "RectTransform.anchoredPosition.y",
               {{0.f, -330.f}, {0.45f, -330.f, KI::EaseOut}, {0.8f, -280.f}})
        .clip;
}

// The screen goes white; its last frame hands over to the next scene.
std::shared_ptr<AnimationClip> FadeClip() {
    // The cover is built inactive, so the first track has to switch it on before its alpha can
    // show. The event sits on the last frame, when the white is complete and hides the change of
    // scene.
    return clips::ClipBuilder(BeginMgr::kFadeClip, 0.5f)
        .Track("Cover", "active", {{0.f, 1.f, KI::Constant}})
        .Track("Cover", "Image.color.a", {{0.f, 0.f, KI::EaseIn}, {0.5f, 1.f}})
        .Event(0.5f, "cbFinish")
        .clip;
}

void Build(Scene&) {
    // The scene's atlases go with it: held by an object of its own.
    GLOBAL::setSceneAtlasHold(GameObject::Create("SceneAtlases"), "Begin");
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    camGo->AddComponent<Camera>()->SetBackgroundColor(kSky);

    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    GameObject* go = canvasRt->gameObject();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>();
    Transform* c = canvasRt->transform();

    // The canvas children are created from back to front: sky, logo, cover.
    RectTransform* skyRt = ui::Stretch("Sky", c);
    auto* sky = skyRt->gameObject()->AddComponent<Image>();
    sky->SetSprite(ui::Sprite("Atlas_Begin", "begin_sky"));
    sky->SetRaycastTarget(false);

    RectTransform* logo = ui::SafeStretch("Logo", c);
    Image* emblem =
        ui::Picture("Emblem", logo->transform(), ui::Sprite("Atlas_Begin", "logo_emblem"), {0.f, 140.f});
    emblem->SetRaycastTarget(false);
    // Hidden by scale here and by alpha for the name below, matching the first keys of the logo
    // clip, so neither shows at full size or strength before the clip plays.
    emblem->transform()->SetLocalScale({0.f, 0.f, 1.f});
    Image* name =
        ui::Picture("Name", logo->transform(), ui::Sprite("Atlas_Begin", "title_logo"), {0.f, -280.f});
    name->SetRaycastTarget(false);
    name->SetAlpha(0.f);

    // Reaches 20 units past each side of the canvas, so no edge of the picture shows round the
    // white.
    RectTransform* cover = ui::Stretch("Cover", c, -20.f);
    auto* white = cover->gameObject()->AddComponent<Image>();
    white->SetColor(Color(1.f, 1.f, 1.f, 0.f));
    cover->gameObject()->SetActive(false);

    // The manager and the Animation share the canvas object, and clip paths such as "Logo/Emblem"
    // are resolved from there.
    auto* mgr = go->AddComponent<BeginMgr>();
    mgr->m_goStep = {logo->gameObject(), nullptr};
    // The logo clip comes first and so becomes the default.
    mgr->m_animFadeIn = clips::Animate(go, {LogoClip(), FadeClip()});
}

}  // namespace

void RegisterBeginScene() {
    SceneManager::RegisterScene(kSceneName, Build);
}

}  // namespace content::begin
