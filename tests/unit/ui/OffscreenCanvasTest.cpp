// An overlay canvas drawn by the real renderer offscreen: colours land where
// the layout puts them, a viewport's scissor and a mask's stencil cut off
// what lies outside them, and a half-faded group blends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

Image* Block(Transform* parent, Vector2 size, Vector2 pos, Color c) {
    RectTransform* rt = RectTransform::CreateObject("Block", parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor(c);
    return img;
}

// On the 1080 × 1920 reference, drawn into a 270 × 480 frame (a quarter).
void BuildScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::black());

    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<CanvasScaler>();
    go->AddComponent<Canvas>();
    Transform* root = go->transform();

    Block(root, {400, 400}, {0, 0}, Color(1, 0, 0));  // red, bottom-left

    // A clipping viewport 400 × 400 at (600, 0) over a green block twice as high.
    Image* viewport = Block(root, {400, 400}, {600, 0}, Color(0, 0, 0, 0.004f));
    viewport->gameObject()->AddComponent<RectMask2D>();
    Block(viewport->transform(), {400, 800}, {0, 0}, Color(0, 1, 0));

    // A hidden 400 × 400 mask at (0, 1000) over a blue block that spills out of it.
    Image* mask = Block(root, {400, 400}, {0, 1000}, Color::white());
    mask->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Block(mask->transform(), {800, 800}, {0, 0}, Color(0, 0, 1));

    // White through a half-faded group.
    Image* faded = Block(root, {400, 400}, {600, 1000}, Color::white());
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
}

}  // namespace

TEST(OffscreenCanvas, DrawsClipsMasksAndFades) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    if (!assets)
        GTEST_SKIP() << "SKYHOP_ASSETS is not set";
    testsupport::TempDir data;
    HeadlessApp::Config config;
    config.dataDir = data.path();
    config.assetsDir = assets;
    config.width = 270;
    config.height = 480;
    config.render = true;
    HeadlessApp app(config);
    if (!app.rendering())
        GTEST_SKIP() << "no offscreen rendering here (EGL surfaceless)";
    SceneManager::RegisterScene("UiOffscreen", [](Scene&) { BuildScene(); });
    ASSERT_TRUE(app.LoadScene("UiOffscreen"));
    app.Step(2);
    int w = 0, h = 0;
    const std::vector<uint8_t> px = app.ReadPixels(w, h);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);
    // A reference point (x from the left, y from the bottom) in the frame's pixels.
    auto at = [&](float rx, float ry) {
        const int x = static_cast<int>(rx / 4.f), y = h - 1 - static_cast<int>(ry / 4.f);
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(200, 200), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(500, 200), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(at(800, 200), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(at(800, 600), (std::vector<int>{0, 0, 0}));  // above the viewport: clipped
    EXPECT_EQ(at(200, 1200), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(200, 1600), (std::vector<int>{0, 0, 0}));  // above the mask: cut off
    EXPECT_EQ(at(500, 1200), (std::vector<int>{0, 0, 0}));  // right of the mask
    const auto grey = at(800, 1200);
    EXPECT_NEAR(grey[0], 128, 3);
    EXPECT_NEAR(grey[2], 128, 3);
}
