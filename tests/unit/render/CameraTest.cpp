/*
 * Checks an orthographic camera's conversions between screen pixels, viewport fractions and world
 * units, then how the main camera is chosen and how cameras are ordered. The parameterised test
 * works out the expected view edges from the orthographic size and the viewport's size in pixels,
 * and compares the camera's answers with them for each CameraCase. The last test uses the plain
 * fixture and relies on it starting without cameras.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// orthoSize is half the view's height in world units. The viewport is in fractions of the screen,
// measured from the bottom left.
struct CameraCase {
    int screenW, screenH;
    float orthoSize;
    Vector3 position;
    Rect viewport;
};

class CameraTest : public RenderFixture, public ::testing::WithParamInterface<CameraCase> {};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_P(CameraTest, ScreenCornersAreTheViewEdgesAndConversionsRoundTrip) {
    const CameraCase c = GetParam();
    Screen::SetSize(c.screenW, c.screenH);
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition(c.position);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(c.orthoSize);
    cam->SetRect(c.viewport);

    // In the last case the viewport is 540 × 960 pixels starting at (540, 480), so halfH is 4 and
    // halfW is 4 × 540 / 960 = 2.25.
    const float pw = c.viewport.width * c.screenW, ph = c.viewport.height * c.screenH;
    const float px = c.viewport.x * c.screenW, py = c.viewport.y * c.screenH;
    const float halfH = c.orthoSize, halfW = c.orthoSize * pw / ph;
    EXPECT_NEAR(cam->aspect(), pw / ph, 1e-5f);

    // The viewport's bottom-left pixel corner is the view's bottom-left, 10 units ahead.
    ExpectNear(cam->ScreenToWorldPoint({px, py, 10.f}),
               {c.position.x - halfW, c.position.y - halfH, c.position.z + 10.f});
    // The z passed in is the distance ahead of the camera, so 0 gives a point on the camera's own
    // plane.
    ExpectNear(cam->ScreenToWorldPoint({px + pw, py + ph, 0.f}),
               {c.position.x + halfW, c.position.y + halfH, c.position.z});
    ExpectNear(cam->ScreenToWorldPoint({px + pw / 2, py + ph / 2, 0.f}),
               {c.position.x, c.position.y, c.position.z});
    ExpectNear(cam->ViewportToWorldPoint({1.f, 0.f, 0.f}),
               {c.position.x + halfW, c.position.y - halfH, c.position.z});

    // The points need not be in view: the camera at y = 30 sees only 20.4 to 39.6, so the
    // conversions must not clamp.
    for (Vector3 world : {Vector3{0.f, 0.f, 0.f}, Vector3{1.25f, -3.5f, 2.f}, Vector3{-7.f, 11.f, 0.f}}) {
        const Vector3 screen = cam->WorldToScreenPoint(world);
        ExpectNear(cam->ScreenToWorldPoint(screen), world);
        EXPECT_NEAR(screen.z, world.z - c.position.z, 1e-4f);
    }
    const Rect view = cam->ViewWorldRect();
    EXPECT_NEAR(view.width, 2 * halfW, 1e-3f);
    EXPECT_NEAR(view.height, 2 * halfH, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndAspects, CameraTest,
    ::testing::Values(
        CameraCase{1080, 1920, 13.f, {0.f, 0.f, -10.f}, {0.f, 0.f, 1.f, 1.f}},     // the play camera
        CameraCase{540, 960, 9.6f, {2.f, 30.f, -10.f}, {0.f, 0.f, 1.f, 1.f}},      // risen with the stack
        CameraCase{1920, 1080, 5.f, {-3.f, 1.f, -5.f}, {0.f, 0.f, 1.f, 1.f}},      // landscape
        CameraCase{1080, 1920, 4.f, {0.f, 0.f, -10.f}, {0.5f, 0.25f, 0.5f, 0.5f}}  // a viewport
        ));

// The second camera comes first in the list because its depth, -1, is below 5. Once its object is
// inactive there is no main camera at all: the untagged one does not stand in for it.
TEST_F(RenderFixture, MainCameraIsTheTaggedOneAndCamerasRunByDepth) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    a->SetDepth(5.f);
    GameObject* bGo = GameObject::Create("B");
    bGo->SetTag("MainCamera");
    auto* b = bGo->AddComponent<Camera>();
    b->SetDepth(-1.f);
    EXPECT_EQ(Camera::main(), b);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    bGo->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
