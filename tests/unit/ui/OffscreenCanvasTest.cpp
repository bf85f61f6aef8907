// An overlay canvas drawn by the real renderer offscreen: colours land where
// the layout puts them, a viewport's scissor and a mask's stencil cut off
// what lies outside them, and a half-faded group blends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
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

// On the 1080 × 1920 reference.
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

// Drawn into a 270 × 480 frame, a quarter of the reference.
class OffscreenCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("SKYHOP_ASSETS");
        if (!assets)
            GTEST_SKIP() << "SKYHOP_ASSETS is not set";
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.assetsDir = assets;
        config.width = 270;
        config.height = 480;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        if (!m_app->rendering())
            GTEST_SKIP() << "no offscreen rendering here (EGL surfaceless)";
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
};

}  // namespace

TEST_F(OffscreenCanvas, DrawsClipsMasksAndFades) {
    HeadlessApp& app = *m_app;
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

// Blocks written into a texture that is already on the GPU reach the screen
// at the next draw, two blocks far apart in one frame both, and nothing
// around them changes.
TEST_F(OffscreenCanvas, BlocksWrittenIntoADrawnTextureReachTheScreen) {
    HeadlessApp& app = *m_app;

    // Four rows of four red texels over the whole screen, one texel a 270/4 × 480/4 cell.
    std::vector<uint8_t> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    static std::shared_ptr<Texture> texture;
    texture = Texture::FromPixels(4, 4, red);
    texture->SetFilterMode(FilterMode::Point);
    SceneManager::RegisterScene("UiTextureBlocks", [](Scene&) {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->SetBackgroundColor(Color::black());
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>();
        Image* img = Block(go->transform(), {1080, 1920}, {0, 0}, Color::white());
        img->SetSprite(Sprite::Create(texture, {0, 0, 4, 4}));
    });
    ASSERT_TRUE(app.LoadScene("UiTextureBlocks"));
    app.Step(2);

    const uint8_t green[2 * 4] = {0, 255, 0, 255, 0, 255, 0, 255};
    const uint8_t blue[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    EXPECT_TRUE(texture->SetPixels(1, 0, 2, 1, green));  // top row, middle texels
    EXPECT_TRUE(texture->SetPixels(0, 3, 4, 1, blue));   // bottom row
    EXPECT_FALSE(texture->SetPixels(3, 3, 2, 1, green)) << "a block out of the texture is refused";
    EXPECT_FALSE(texture->SetPixels(0, -1, 1, 1, green));
    app.Step(1);

    int w = 0, h = 0;
    const std::vector<uint8_t> px = app.ReadPixels(w, h);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);
    // The texel in column `col`, row `row` from the top, as drawn.
    auto texel = [&](int col, int row) {
        const int x = col * w / 4 + w / 8, y = row * h / 4 + h / 8;
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> r{255, 0, 0}, g{0, 255, 0}, b{0, 0, 255};
    const std::vector<std::vector<int>> expected[4] = {
        {r, g, g, r},
        {r, r, r, r},
        {r, r, r, r},
        {b, b, b, b},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(texel(col, row), expected[row][col]) << "column " << col << ", row " << row;
    texture.reset();
}
