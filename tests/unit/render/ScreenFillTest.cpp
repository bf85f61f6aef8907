// The whole screen on every shape from 9:21 to 3:4: the game area, the
// cameras' view, the backdrops that cover it and the interface that keeps to
// the safe area.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewCover.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

class ScreenFillTest : public RenderFixture {
protected:
    void TearDown() override {
        Screen::SetSafeAreaInsets({});
        Screen::SetSize(1080, 1920);
        RenderFixture::TearDown();
    }
};

TEST_F(ScreenFillTest, TheGameAreaFillsEveryShapeFromTallPhonesToTabletsAndNoMore) {
    struct Case {
        int w, h;
        RectInt area;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},   // the reference
        {540, 960, {0, 0, 540, 960}},       // the desktop's first window
        {1170, 2532, {0, 0, 1170, 2532}},   // a tall phone
        {1236, 2745, {0, 0, 1236, 2745}},   // 412 x 915 at three pixels a point
        {900, 2100, {0, 0, 900, 2100}},     // 9:21 exactly
        {1536, 2048, {0, 0, 1536, 2048}},   // a 3:4 tablet
        {900, 2400, {0, 150, 900, 2100}},   // taller than 9:21: margins above and below
        {1920, 1080, {555, 0, 810, 1080}},  // a landscape window: a 3:4 area in the middle
        {0, 700, {0, 0, 1, 1}},             // nothing to draw into
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(Screen::GameArea(c.w, c.h), c.area);
    }
}

TEST_F(ScreenFillTest, ATallScreenSeesTheReferenceWidthAndAWideOneTheReferenceHeight) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(13.f);
    const float referenceWidth = 2.f * 13.f * 9.f / 16.f;
    struct Case {
        int w, h;
        float viewWidth, viewHeight;
    };
    const Case cases[] = {
        {1080, 1920, referenceWidth, 26.f},
        {1170, 2532, referenceWidth, referenceWidth * 2532.f / 1170.f},
        {1536, 2048, 26.f * 0.75f, 26.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        const Rect view = cam->ViewWorldRect();
        EXPECT_NEAR(view.width, c.viewWidth, 1e-3f);
        EXPECT_NEAR(view.height, c.viewHeight, 1e-3f);
        // The projection agrees: the screen's top-right corner is the view's.
        const Vector3 corner =
            cam->ScreenToWorldPoint({static_cast<float>(c.w), static_cast<float>(c.h), 0.f});
        EXPECT_NEAR(corner.x, c.viewWidth / 2.f, 1e-3f);
        EXPECT_NEAR(corner.y, c.viewHeight / 2.f, 1e-3f);
    }
}

TEST_F(ScreenFillTest, ABackdropCoversTheViewOnEveryShapeAndStaysAsPlacedOnTheReference) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->SetOrthographicSize(13.f);
    // A backdrop as wide as the reference view, its bottom on the view's bottom edge.
    GameObject* go = GameObject::Create("Sand");
    go->transform()->SetLocalPosition({0.f, -11.f, 0.f});
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(MakeSprite(MakeTexture()));
    const float referenceWidth = 2.f * 13.f * 9.f / 16.f;
    go->transform()->SetLocalScale({referenceWidth, 4.f, 1.f});
    auto* cover = go->AddComponent<ViewCover>();
    cover->camera = cam;
    cover->reachBottom = true;

    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1080, 1920}, Case{1170, 2532}, Case{1536, 2048}, Case{1080, 1920}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        cover->LateUpdate();
        const Rect view = cam->ViewWorldRect();
        const Vector3 scale = go->transform()->localScale();
        const Vector3 at = go->transform()->localPosition();
        const float left = at.x - scale.x / 2.f, right = at.x + scale.x / 2.f;
        const float bottom = at.y - scale.y / 2.f, top = at.y + scale.y / 2.f;
        EXPECT_LE(left, view.xMin() + 1e-3f);
        EXPECT_GE(right, view.xMax() - 1e-3f);
        EXPECT_NEAR(bottom, view.yMin(), 1e-3f);
        EXPECT_NEAR(top, -9.f, 1e-3f) << "the top edge stays where it was placed";
        if (c.w == 1080) {
            EXPECT_EQ(scale, (Vector3{referenceWidth, 4.f, 1.f}));
            EXPECT_EQ(at, (Vector3{0.f, -11.f, 0.f}));
        }
    }
}

TEST_F(ScreenFillTest, TheInterfaceFitsTheReferenceInTheSafeAreaAndCoversStillSpanTheScreen) {
    // A phone of 390 x 844 points at three pixels a point, with its notch and home bar.
    Screen::SetSize(1170, 2532);
    Screen::SetSafeAreaInsets({0, 141, 0, 102});
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    RectTransform* safe = RectTransform::CreateObject("Safe", canvasGo->transform());
    safe->gameObject()->AddComponent<SafeArea>()->LateUpdate();
    canvas->UpdateLayout();

    const float s = canvas->scaleFactor();
    EXPECT_NEAR(s, std::min(1170.f / 1080.f, (2532.f - 243.f) / 1920.f), 1e-4f);
    // The canvas itself spans the screen, for a fade or a dim.
    const Rect whole = canvas->rectTransform()->rect();
    EXPECT_NEAR(whole.width * s, 1170.f, 1e-2f);
    EXPECT_NEAR(whole.height * s, 2532.f, 1e-2f);
    // The safe rectangle is the screen less the insets, and holds the whole reference.
    const Rect r = safe->rect();
    EXPECT_NEAR(r.height * s, 2532.f - 243.f, 1e-1f);
    EXPECT_NEAR(r.width * s, 1170.f, 1e-1f);
    EXPECT_GE(r.width, 1080.f - 1e-2f);
    EXPECT_GE(r.height, 1920.f - 1e-2f);
    // A button in the safe area's top-right corner sits below the notch.
    RectTransform* b = RectTransform::CreateObject("Button", safe->transform());
    b->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    b->SetSizeDelta({100.f, 100.f});
    b->SetAnchoredPosition({-50.f, -50.f});
    EXPECT_NEAR(b->transform()->position().y, 2532.f - 141.f - 50.f * s, 0.5f);

    // A dim under the safe area covers the whole screen again.
    RectTransform* dim = RectTransform::CreateObject("Dim", safe->transform());
    auto* cover = dim->gameObject()->AddComponent<SafeArea>();
    cover->coversScreen = true;
    cover->LateUpdate();
    EXPECT_NEAR(dim->rect().width * s, 1170.f, 1e-1f);
    EXPECT_NEAR(dim->rect().height * s, 2532.f, 1e-1f);
    EXPECT_NEAR(dim->transform()->position().y, 2532.f / 2.f, 0.5f);

    // Insets that would leave less than half the screen are not believed.
    Screen::SetSafeAreaInsets({0, 2000, 0, 0});
    safe->gameObject()->GetComponent<SafeArea>()->LateUpdate();
    EXPECT_NEAR(safe->rect().height * canvas->scaleFactor(), 2532.f, 1e-1f);
}

}  // namespace
