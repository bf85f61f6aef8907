// A frame that would draw what the screen already shows is neither drawn nor
// presented; anything that changes a pixel (a move, a colour, a material, a
// texture, the camera, a lost framebuffer) is drawn on the very next frame,
// only where it changed, and the picture is the one a full redraw gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using rendertest::Frame;

constexpr int kWidth = 200;
constexpr int kHeight = 200;

// Moves its object one pixel right on the frame a touch goes down, as a
// game's reaction to a press would.
class StepOnPress : public Behaviour {
public:
    void Update() override {
        if (Input::GetMouseButtonDown(0))
            transform()->SetLocalPosition(transform()->localPosition() + Vector3{0.01f, 0.f, 0.f});
    }
};

class StillFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.width = kWidth;
        config.height = kHeight;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        ASSERT_TRUE(m_app->rendering()) << "no offscreen context: EGL surfaceless on Mesa is needed";
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        m_camera = camGo->AddComponent<Camera>();
        m_camera->SetOrthographicSize(1.f);  // 100 pixels per unit
        m_camera->SetBackgroundColor(Color::FromBytes(20, 60, 90));
        std::vector<uint8_t> pixels(32 * 32 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = static_cast<uint8_t>(i % 251);
            pixels[i + 1] = 180;
            pixels[i + 2] = 40;
            pixels[i + 3] = 255;
        }
        m_texture = Texture::FromPixels(32, 32, pixels);
        m_material = Material::Create(ShaderKind::Sprite);
        m_box = GameObject::Create("Box");
        m_box->transform()->SetLocalPosition({-0.2f, 0.1f, 0.f});
        m_box->transform()->SetLocalScale({1.37f, 1.37f, 1.f});  // filtered, not copied texel for texel
        m_renderer = m_box->AddComponent<SpriteRenderer>();
        m_renderer->SetSprite(Sprite::Create(m_texture, {0.f, 0.f, 32.f, 32.f}, {0.5f, 0.5f}, 100.f));
        m_renderer->SetSharedMaterial(m_material);
        m_box->AddComponent<StepOnPress>();
        m_app->Step(2);
        ASSERT_TRUE(RenderPipeline::lastFrameStats().drawn);
        m_app->Step(1);
    }
    void TearDown() override { m_app.reset(); }

    bool Drawn() const { return RenderPipeline::lastFrameStats().drawn; }

    // The frame the app would draw from nothing: the framebuffer's contents forgotten.
    Frame FullRedraw() {
        RenderPipeline::InvalidateFrame();
        m_app->Step(1);
        EXPECT_TRUE(Drawn());
        return rendertest::ReadFrame(*m_app);
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
    Camera* m_camera = nullptr;
    GameObject* m_box = nullptr;
    SpriteRenderer* m_renderer = nullptr;
    std::shared_ptr<Texture> m_texture;
    std::shared_ptr<Material> m_material;
};

TEST_F(StillFrameTest, AStillSceneDrawsNothingForASecondAndDrawsTheFirstPress) {
    const Frame before = rendertest::ReadFrame(*m_app);
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        m_app->Step(1);
        drawn += Drawn();
    }
    EXPECT_EQ(drawn, 0) << "a second of a still scene drew frames";
    EXPECT_EQ(RenderPipeline::lastFrameStats().texturesNotReady, 0);
    EXPECT_GT(RenderPipeline::lastFrameStats().drawCalls, 0)
        << "a still frame keeps the counts of what it shows";
    // Kept frames leave the picture as it was.
    EXPECT_EQ(rendertest::ReadFrame(*m_app).rgba, before.rgba);

    // The press is drawn on the frame that reads it, moved by one pixel.
    m_app->TouchDown({10.f, 10.f});
    m_app->Step(1);
    EXPECT_TRUE(Drawn()) << "the frame of the press was not drawn";
    const Frame moved = rendertest::ReadFrame(*m_app);
    EXPECT_NE(moved.rgba, before.rgba);
    // Only the box's old and new place was redrawn: 32 texels at 1.37 pixels
    // each, a pixel apart, with a pixel's margin round them.
    const RectInt damage = RenderPipeline::lastFrameStats().damage;
    const int side = static_cast<int>(32 * 1.37f);
    EXPECT_GE(damage.width, side + 1);
    EXPECT_LE(damage.width, side + 5);
    EXPECT_GE(damage.height, side);
    EXPECT_LE(damage.height, side + 4);
    // It holds the box both where it was and where it is (centred 20 pixels
    // left of and 10 above the middle, y from the bottom).
    const int cx = kWidth / 2 - 20, cy = kHeight / 2 + 10;
    EXPECT_LE(damage.x, cx - side / 2);
    EXPECT_GE(damage.x + damage.width, cx + side / 2 + 1);
    EXPECT_LE(damage.y, cy - side / 2);
    EXPECT_GE(damage.y + damage.height, cy + side / 2);
    m_app->Step(1);
    EXPECT_FALSE(Drawn());
    // Pixel for pixel what drawing the whole frame afresh gives.
    EXPECT_EQ(FullRedraw().rgba, moved.rgba);
    m_app->TouchUp({10.f, 10.f});
}

TEST_F(StillFrameTest, EveryChangeThatShowsIsDrawnOnTheNextFrame) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a tint", [&] { m_renderer->SetColor(Color(1.f, 0.5f, 0.5f, 1.f)); }},
        {"a shared material's colour", [&] { m_material->SetColor(Color(0.5f, 1.f, 1.f, 1.f)); }},
        {"a material's texture offset",
         [&] {
             m_material->SetMainTextureOffset({0.25f, 0.f});
         }},
        {"a block of the texture's pixels",
         [&] {
             const std::vector<uint8_t> block(4 * 4 * 4, 255);
             m_texture->SetPixels(10, 10, 4, 4, block.data());
         }},
        {"the texture's filter", [&] { m_texture->SetFilterMode(FilterMode::Point); }},
        {"the camera's background", [&] { m_camera->SetBackgroundColor(Color::FromBytes(90, 20, 20)); }},
        {"the camera's size", [&] { m_camera->SetOrthographicSize(1.1f); }},
        {"a jump of five pixels",
         [&] {
             m_box->transform()->SetLocalPosition(m_box->transform()->localPosition() +
                                                  Vector3{0.05f, 0.f, 0.f});
         }},
        {"a turn", [&] { m_box->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 10.f)); }},
        {"a sorting change with a second sprite",
         [&] {
             GameObject* other = GameObject::Create("Other");
             auto* sr = other->AddComponent<SpriteRenderer>();
             sr->SetSprite(m_renderer->sprite());
         }},
        {"the object hidden", [&] { m_box->SetActive(false); }},
        {"the framebuffer lost", [&] { RenderPipeline::InvalidateFrame(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        m_app->Step(1);
        ASSERT_FALSE(Drawn()) << "a still frame was drawn before the change";
        const Frame before = rendertest::ReadFrame(*m_app);
        change();
        m_app->Step(1);
        EXPECT_TRUE(Drawn());
        EXPECT_FALSE(RenderPipeline::lastFrameStats().damage.empty());
        const Frame after = rendertest::ReadFrame(*m_app);
        if (what != "the framebuffer lost") {
            EXPECT_NE(after.rgba, before.rgba) << "the change shows nothing: the case tests nothing";
        }
        m_app->Step(1);
        EXPECT_FALSE(Drawn()) << "the frame after the change was drawn again";
        EXPECT_EQ(FullRedraw().rgba, after.rgba);
    }
}

// A frame whose atlas is still on its way is drawn again once it is there,
// even if nothing else changed: what the screen shows was never whole.
TEST_F(StillFrameTest, ATextureStillUploadingIsNotAStillFrame) {
    // Replaced pixels wait for the next draw to go up: the frame that uploads
    // them is drawn, and the one after is still.
    std::vector<uint8_t> green(32 * 32 * 4, 0);
    for (size_t i = 1; i < green.size(); i += 4)
        green[i] = 255, green[i + 2] = 255;
    ASSERT_TRUE(m_texture->SetPixels(green));
    EXPECT_FALSE(m_texture->uploaded());
    m_app->Step(1);
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(m_texture->uploaded());
    m_app->Step(1);
    EXPECT_FALSE(Drawn());
}

}  // namespace
