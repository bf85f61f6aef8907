#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"

using namespace engine;

namespace {
Camera* MakeCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition({0.f, 0.f, -10.f});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    return cam;
}
const char* HitName(Vector2 screen) {
    UiRaycastHit hit = CanvasSystem::Raycast(screen);
    return hit ? hit.gameObject->name().c_str() : "nothing";
}
}  // namespace

// The overlay pass is drawn after every camera (RenderPipeline::Render), so an
// overlay canvas is always on top of a camera canvas. Hit testing must agree.
TEST_F(UiTest, OverlayCanvasIsOnTopOfCameraCanvasForTouches) {
    Camera* cam = MakeCamera();
    // Screen-space camera canvas with the higher sort order.
    auto* cgo = GameObject::Create("CameraCanvas");
    cgo->AddComponent<RectTransform>();
    cgo->AddComponent<CanvasScaler>();
    auto* camCanvas = cgo->AddComponent<Canvas>();
    camCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    camCanvas->SetWorldCamera(cam);
    camCanvas->SetPlaneDistance(5.f);
    camCanvas->SetSortingOrder(1);
    camCanvas->UpdateLayout();
    MakeImage("WorldUiPanel", camCanvas->transform(), {1080, 1920});

    // Overlay canvas (a popup layer) with the default sort order.
    Canvas* overlay = MakeCanvas("Overlay", 0);
    MakeImage("PopupButton", overlay->transform(), {400, 200});

    // Both are drawn; the overlay pass comes last, so the popup is visible on top.
    Frame();
    EXPECT_STREQ(HitName({540.f, 960.f}), "PopupButton")
        << "the popup drawn on top does not get the tap; the camera canvas under it does";
}

// A canvas group that lets touches through (blocksRaycasts=false) must let
// them through the nested canvases below it too.
TEST_F(UiTest, NonBlockingGroupAlsoCoversNestedOverrideCanvas) {
    Canvas* root = MakeCanvas("Root", 0);
    MakeImage("Under", root->transform(), {1080, 1920});
    RectTransform* faded = MakeRect("FadingPopup", root->transform(), {1080, 1920});
    auto* group = faded->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    RectTransform* nested = MakeRect("Nested", faded->transform(), {1080, 1920});
    auto* nc = nested->gameObject()->AddComponent<Canvas>();
    nc->SetOverrideSorting(true);
    nc->SetSortingOrder(5);
    MakeImage("NestedButton", nested->transform(), {400, 200});
    Canvas::ForceUpdateCanvases();

    EXPECT_STREQ(HitName({540.f, 960.f}), "Under")
        << "a touch reaches a nested canvas under a group that does not block raycasts";
}
