// What a screen cannot show costs it nothing: a draw that an opaque area drawn
// after it covers entirely is left out (it neither draws nor damages), and a
// draw that moved less than half a pixel since the frame on screen keeps its
// place until it has moved further. Whatever is drawn is still pixel for pixel
// what a whole redraw gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/FrameCompare.h"
#include "support/TestSupport.h"

namespace {

using namespace engine;
using rendertest::Frame;

// The canvas's reference is the screen's own size: one unit, one pixel.
constexpr int kWidth = 108;
constexpr int kHeight = 192;

class HiddenDrawsTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.width = kWidth;
        config.height = kHeight;
        config.render = true;
        m_app = std::make_unique<HeadlessApp>(config);
        ASSERT_TRUE(m_app->rendering()) << "no offscreen context: EGL surfaceless on Mesa is needed";
        RenderPipeline::SetPartialRedraw(true);
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
        auto* camera = camGo->AddComponent<Camera>();
        camera->SetOrthographicSize(0.96f);  // 100 pixels per unit
        camera->SetBackgroundColor(Color::FromBytes(20, 60, 90));
        std::vector<uint8_t> pixels(16 * 16 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = static_cast<uint8_t>(i % 251);
            pixels[i + 1] = 180;
            pixels[i + 2] = 40;
            pixels[i + 3] = 255;
        }
        m_texture = Texture::FromPixels(16, 16, pixels);
        // A sprite 20 pixels square, near the middle of the screen.
        m_sprite = GameObject::Create("Sprite");
        m_sprite->transform()->SetLocalScale({1.25f, 1.25f, 1.f});
        m_sprite->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(m_texture, {0.f, 0.f, 16.f, 16.f}, {0.5f, 0.5f}, 100.f));

        GameObject* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        auto* scaler = canvasGo->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        canvasGo->AddComponent<Canvas>();
        // The cover: a plain colour 60 × 60 over the middle, at full alpha.
        RectTransform* rt = RectTransform::CreateObject("Cover", canvasGo->transform());
        rt->SetSizeDelta({60.f, 60.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        m_cover = rt->gameObject()->AddComponent<Image>();
        m_cover->SetColor(Color::FromBytes(200, 120, 60));
        m_cover->SetOpaqueInset(0.f);
        m_app->Step(3);
    }
    void TearDown() override { m_app.reset(); }

    static bool Drawn() { return RenderPipeline::lastFrameStats().drawn; }
    static int Hidden() { return RenderPipeline::lastFrameStats().drawsHidden; }
    // Moves the sprite by pixels.
    void Move(float dx, float dy) {
        m_sprite->transform()->SetLocalPosition(m_sprite->transform()->localPosition() +
                                                Vector3{dx / 100.f, dy / 100.f, 0.f});
    }
    Frame FullRedraw() {
        RenderPipeline::InvalidateFrame();
        m_app->Step(1);
        return rendertest::ReadFrame(*m_app);
    }

    testsupport::TempDir m_data;
    std::unique_ptr<HeadlessApp> m_app;
    std::shared_ptr<Texture> m_texture;
    GameObject* m_sprite = nullptr;
    Image* m_cover = nullptr;
};

TEST_F(HiddenDrawsTest, AMotionUnderAnOpaqueCoverDrawsNothingAndShowsWhereItIsWhenTheCoverGoes) {
    ASSERT_EQ(Hidden(), 1);
    for (int i = 0; i < 10; ++i) {
        Move(1.f, (i % 2) ? 1.f : -1.f);
        m_app->Step(1);
        EXPECT_FALSE(Drawn()) << "a motion under the cover was drawn, step " << i;
    }
    // The cover goes: the sprite is drawn where it has got to, as a whole redraw draws it.
    m_cover->gameObject()->SetActive(false);
    m_app->Step(1);
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(Hidden(), 0);
    const Frame uncovered = rendertest::ReadFrame(*m_app);
    EXPECT_EQ(FullRedraw().rgba, uncovered.rgba);
}

// What the cover promises only holds as it is drawn: anything less, and what
// is under it shows and is drawn.
TEST_F(HiddenDrawsTest, ACoverThatLetsAnythingThroughHidesNothing) {
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"no promise", [&] { m_cover->SetOpaqueInset(-1.f); }},
        {"a colour short of full alpha", [&] { m_cover->SetColor(Color(0.8f, 0.5f, 0.2f, 0.98f)); }},
        {"a faded group", [&] { m_cover->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.9f); }},
        {"a promise that stops short of the sprite", [&] { m_cover->SetOpaqueInset(25.f); }},
        {"a radial fill part way round",
         [&] {
             m_cover->SetType(Image::Type::Filled);
             m_cover->SetFillMethod(Image::FillMethod::Radial360);
             m_cover->SetFillAmount(0.6f);
         }},
        {"the cover turned",
         [&] { m_cover->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 30.f)); }},
        {"the sprite half out from under it", [&] { Move(30.f, 0.f); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        change();
        m_app->Step(1);
        Move(1.f, 1.f);
        m_app->Step(1);
        EXPECT_TRUE(Drawn()) << "a motion that shows was not drawn";
        EXPECT_EQ(Hidden(), 0);
        const Frame moved = rendertest::ReadFrame(*m_app);
        EXPECT_EQ(FullRedraw().rgba, moved.rgba);
    }
}

TEST_F(HiddenDrawsTest, AMotionUnderHalfAPixelWaitsUntilItHasGoneFurther) {
    // The sprite's texture goes up with the first frame that shows it, and
    // the frame after takes it whole.
    m_cover->gameObject()->SetActive(false);
    m_app->Step(3);
    ASSERT_FALSE(Drawn());
    Move(0.3f, 0.f);
    m_app->Step(1);
    EXPECT_FALSE(Drawn()) << "a third of a pixel redrew the screen";
    // Together a little over half a pixel: drawn at its true place.
    Move(0.3f, 0.f);
    m_app->Step(1);
    ASSERT_TRUE(Drawn());
    const Frame moved = rendertest::ReadFrame(*m_app);
    EXPECT_EQ(FullRedraw().rgba, moved.rgba);
    m_app->Step(1);
    EXPECT_FALSE(Drawn());
    // The same across, and downwards.
    Move(0.f, -0.4f);
    m_app->Step(1);
    EXPECT_FALSE(Drawn());
    Move(0.f, -0.2f);
    m_app->Step(1);
    EXPECT_TRUE(Drawn());
}

}  // namespace
