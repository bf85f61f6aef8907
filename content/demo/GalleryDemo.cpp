/*
 * Sets up the gallery screen with the camera, input and popup root it needs, so that it can run as
 * a scene by itself. Build makes the objects and leaves the gallery closed; GalleryDemoStart then
 * loads the game's data if needed and opens it. Opening is a routine because loading takes more
 * than one step.
 */
#include "content/ToolkitContent.h"
#include "content/demo/DemoScenes.h"
#include "content/gallery/GalleryContent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/screens/UI_Gallery.h"
#include "game/shell/ProcessData.h"
#include "game/shell/SceneMgr.h"
#include "game/toolkit/InputMgr.h"

namespace content::gallery {

namespace {

using namespace engine;

// Starts the gallery the way the main scene will: the game's data first when
// nothing loaded it, then the cards, then the screen.
class GalleryDemoStart : public Behaviour {
public:
    Ref<UI_Gallery> m_scrGallery;

    void Start() override { StartRoutine(coStart()); }

    Routine coStart() {
        // A flow state of None tells that no data has been loaded yet. Any other state skips the
        // load.
        if (GLOBAL::eFlowState == ED::FlowState::None) {
            // Called for its effect alone: the scene manager is brought into being before the
            // loading routine runs.
            SceneMgr::Instance();
            co_await coLoadProcessData();
        }
        // Set only after the test above, which would otherwise never find None, and before the
        // screen is set up and shown.
        GLOBAL::eFlowState = ED::FlowState::Gallery;
        if (UI_Gallery* gallery = m_scrGallery.get()) {
            gallery->setUp();
            gallery->setEnable(true);
        }
    }
};

void Build(Scene&) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(GLOBAL::fCamSize);
    cam->SetBackgroundColor(Color::FromBytes(111, 91, 181));
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject::Create("InputMgr")->AddComponent<InputMgr>();

    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<CanvasScaler>();
    canvasRt->gameObject()->AddComponent<Canvas>();
    // Created before the popup root, so that dialogs opened over the gallery are drawn on top of
    // it.
    GameObject* gallery = Prefabs::Instantiate(kGalleryPath, canvasRt->transform());
    ui::PopupRoot(canvasRt->transform());
    auto* start = GameObject::Create("GalleryDemo")->AddComponent<GalleryDemoStart>();
    // If the prefab could not be made the reference stays null, and the routine ends without
    // opening anything.
    start->m_scrGallery = gallery ? gallery->GetComponent<UI_Gallery>() : nullptr;
}

}  // namespace

void RegisterGalleryDemo() {
    SceneManager::RegisterScene("GalleryDemo", Build);
}

}  // namespace content::gallery
