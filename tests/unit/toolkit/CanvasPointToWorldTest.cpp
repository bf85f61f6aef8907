// Where the game's flying coins start: an interface element on the play
// camera's canvas, turned into a point of the world.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/LYUUtils.h"

using namespace engine;

namespace {

class CanvasPointToWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        Input::SetScreenSize(1080, 1920);
    }
    void TearDown() override { Engine::Reset(); }

    // The play camera: 19.2 units high, so a 1920-pixel screen is 100 pixels per unit.
    static Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition({0.f, 0.f, -10.f});
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(9.6f);
        return cam;
    }
    static Canvas* MakeCameraCanvas(Camera* cam) {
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
    static RectTransform* MakeRect(const char* name, Transform* parent, Vector2 size, Vector2 position) {
        auto* rt = RectTransform::CreateObject(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
};

}  // namespace

TEST_F(CanvasPointToWorldTest, CanvasPointToWorldSnapsToThePixelGridAndTakesTheCamerasDepth) {
    Camera* cam = MakeCamera();
    Canvas* canvas = MakeCameraCanvas(cam);
    RectTransform* coin = MakeRect("Gold Icon", canvas->transform(), {80, 80}, {123.4f, -300.7f});
    const Vector3 p = LYUUtils::CanvasPointToWorld(canvas, cam, coin);
    // 123.4 canvas units right of the centre is pixel 663.4 of a 1080 screen: pixel 663, 1.23 units.
    EXPECT_NEAR(p.x, 1.23f, 1e-4f);
    EXPECT_NEAR(p.y, -3.01f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 10.f);

    EXPECT_EQ(LYUUtils::CanvasPointToWorld(canvas, cam, nullptr), Vector3::zero());
    // With no canvas the element's position is taken as it is.
    const Vector3 raw = LYUUtils::CanvasPointToWorld(nullptr, nullptr, coin);
    EXPECT_NEAR(raw.x, 1.234f, 1e-4f);
    EXPECT_FLOAT_EQ(raw.z, 0.f);
}
