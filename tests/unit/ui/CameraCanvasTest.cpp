#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasSystem.h"

using namespace engine;

namespace {

// The play camera: 19.2 units high, so a 1920-pixel screen is 100 pixels per unit.
Camera* MakeCamera(Vector3 at = {0.f, 0.f, -10.f}) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    return cam;
}

Canvas* MakeCameraCanvas(Camera* cam) {
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(5.f);
    canvas->UpdateLayout();
    return canvas;
}

}  // namespace

TEST_F(UiTest, ACameraCanvasFillsTheCamerasViewOnItsPlane) {
    Camera* cam = MakeCamera({2.f, 30.f, -10.f});
    Canvas* canvas = MakeCameraCanvas(cam);
    EXPECT_EQ(canvas->eventCamera(), cam);
    RectTransform* corner =
        MakeRect("Corner", canvas->transform(), {100, 100}, {0, 0}, {1, 1}, {1, 1}, {1, 1});
    Vector3 c[4];
    corner->GetWorldCorners(c);
    // The top-right corner of the view, one unit (100 canvas units) square, on the plane 5 in front.
    EXPECT_NEAR(c[2].x, 2.f + 5.4f, 1e-4f);
    EXPECT_NEAR(c[2].y, 30.f + 9.6f, 1e-4f);
    EXPECT_NEAR(c[0].x, 2.f + 4.4f, 1e-4f);
    EXPECT_NEAR(c[2].z, -5.f, 1e-4f);

    // Touches reach it through the camera; the canvas follows the camera when it moves.
    corner->gameObject()->AddComponent<Image>();
    EXPECT_TRUE(CanvasSystem::Raycast({1030.f, 1870.f}));
    EXPECT_FALSE(CanvasSystem::Raycast({900.f, 1870.f}));
    cam->transform()->SetPosition({0.f, 0.f, -10.f});
    Canvas::ForceUpdateCanvases();
    corner->GetWorldCorners(c);
    EXPECT_NEAR(c[2].y, 9.6f, 1e-4f);
}
