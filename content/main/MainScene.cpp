#include "content/main/MainScene.h"

#include "content/ToolkitContent.h"
#include "content/gallery/GalleryContent.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/AtlasHolder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/screens/UI_Gallery.h"
#include "game/screens/UI_Main.h"
#include "game/shell/MainMgr.h"
#include "game/shell/MainSceneController.h"
#include "game/shell/UI_Title.h"
#include "game/toolkit/AnimationEventTrigger.h"
#include "game/toolkit/SceneMoveEffect.h"

namespace content::main {

namespace {

using namespace engine;
using KI = KeyInterpolation;

// Above the main screen and its title, below the popups' canvas and the
// transition.
constexpr int kFadeOrder = 500;
// The fade: covered after 0.3 s, clear again at 0.65 s.
constexpr float kFadeCovered = 0.3f;
constexpr float kFadeHold = 0.35f;
constexpr float kFadeLength = 0.65f;

std::shared_ptr<AnimationClip> FadeClip() {
    return clips::ClipBuilder("Main_FadeInOut", kFadeLength)
        .Track(
            "", "CanvasGroup.alpha",
            {{0.f, 0.f, KI::EaseIn}, {kFadeCovered, 1.f}, {kFadeHold, 1.f, KI::EaseOut}, {kFadeLength, 0.f}})
        .Track("Cover", "active", {{0.f, 1.f, KI::Constant}, {kFadeLength, 0.f, KI::Constant}})
        .Event(kFadeCovered, "MoveScreen")
        .Event(kFadeLength, "MoveScreenFinish")
        .clip;
}

// The fade between the main screen, the gallery and the story: the ink
// colour of the art comes over the screen and goes again.
Animation* BuildFade() {
    RectTransform* rt = RectTransform::CreateObject("FadeInOut");
    GameObject* go = rt->gameObject();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>()->SetSortingOrder(kFadeOrder);
    go->AddComponent<CanvasGroup>()->SetAlpha(0.f);
    RectTransform* cover = ui::Stretch("Cover", rt->transform(), -20.f);
    auto* img = cover->gameObject()->AddComponent<Image>();
    img->SetColor(ui::kInk);
    cover->gameObject()->SetActive(false);
    go->AddComponent<AnimationEventTrigger>();
    return clips::Animate(go, FadeClip());
}

void Build(Scene&) {
    // The scene's atlases go with it: held by an object of its own.
    GameObject* atlases = GameObject::Create("SceneAtlases");
    GLOBAL::setSceneAtlasHold(atlases, "Main");
    auto* mgr = GameObject::Create("MainMgr")->AddComponent<MainMgr>();
    mgr->m_scrSceneAtlas = atlases->GetComponent<AtlasHolder>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(kCamSize);
    cam->SetBackgroundColor(Color::FromBytes(120, 190, 235));

    MainSceneController* world = BuildMainWorld(cam);

    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<CanvasScaler>();
    canvasRt->gameObject()->AddComponent<Canvas>();
    UI_Main* screen = BuildMainScreen(canvasRt->transform());
    UI_Title* title = BuildTitle(canvasRt->transform());
    // The gallery takes the whole screen in place of the main screen, under
    // the popups and the fade.
    GameObject* gallery = Prefabs::Instantiate(content::gallery::kGalleryPath, canvasRt->transform());

    // Popups go on a canvas of their own above the screen and the fade.
    RectTransform* popupRt = RectTransform::CreateObject("PopupCanvas");
    popupRt->gameObject()->AddComponent<CanvasScaler>();
    popupRt->gameObject()->AddComponent<Canvas>()->SetSortingOrder(kFadeOrder + 100);
    ui::PopupRoot(popupRt->transform());

    Animation* fade = BuildFade();
    GameObject* transition = Prefabs::Instantiate("[Prefab]/SceneMoveEffect");

    mgr->m_scrSceneMoveEff = transition ? transition->GetComponent<SceneMoveEffect>() : nullptr;
    mgr->m_scrMainController = world;
    mgr->m_scrTitleUI = title;
    mgr->m_scrMainUI = screen;
    mgr->m_scrGalleryUI = gallery ? gallery->GetComponent<UI_Gallery>() : nullptr;
    mgr->m_animFadeInOut = fade;
    mgr->m_camWorld = cam;
}

}  // namespace

void RegisterMainScene() {
    SceneManager::RegisterScene("Main", Build);
}

}  // namespace content::main
