#include "UiFixture.h"

using namespace engine;

namespace {

// x and y are the bottom-left corner measured from the rectangle's own pivot, so a centred pivot
// gives -w/2 and -h/2, and a pivot at the bottom-left gives 0 and 0.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

// A child inside a 1000 × 2000 parent whose pivot is its centre: where its
// pivot lands (the Transform's local position) and its own rectangle.
TEST_F(UiTest, AnchorsPivotsAndSizesPlaceTheRectangle) {
    struct Case {
        const char* what;
        // size is added to the span between the anchors: it is the full size where the anchors
        // coincide and an inset where they are apart, so -40 over a span of 1000 gives 960.
        // position moves the pivot from its reference point, which lies at the pivot's fraction of
        // that span.
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Vector2 local;  // expected pivot position in the parent's space
        Rect rect;      // expected rectangle around the pivot
    };
    // Worked for the last case: the anchors span the parent's 2000 height, so the height is 2000 -
    // 100 = 1900. The reference point is -1000 + 0.25 × 2000 = -500, and the rectangle starts 0.25
    // × 1900 = 475 below it. In x the anchors sit at -500 and the position adds 5, giving -495.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {0, 0}, {-50, -25, 100, 50}},
        {"centred, moved",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {30, -40},
         {30, -40},
         {-50, -25, 100, 50}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {200, 100},
         {10, -20},
         {-490, 980},
         {0, -100, 200, 100}},
        {"bottom-right corner, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {200, 100},
         {0, 0},
         {500, -1000},
         {-200, 0, 200, 100}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {-500, -1000, 1000, 2000}},
        {"stretched, 20 in from each side",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-40, -40},
         {0, 0},
         {0, 0},
         {-480, -980, 960, 1960}},
        {"stretched across the top, 300 high",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 300},
         {0, 0},
         {0, 1000},
         {-500, -300, 1000, 300}},
        {"stretched down the left, pivot off-centre",
         {0, 0},
         {0, 1},
         {0, .25f},
         {80, -100},
         {5, 0},
         {-495, -500},
         {0, -475, 80, 1900}},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {1000, 2000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt =
            MakeRect(c.what, parent->transform(), c.size, c.position, c.anchorMin, c.anchorMax, c.pivot);
        const Vector3 local = rt->transform()->localPosition();
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        ExpectRect(rt->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
    }
}

TEST_F(UiTest, ResizingTheParentMovesAndStretchesItsChildren) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {400, 400});
    // A size of -20 with a centred pivot leaves a margin of 10 on each side.
    RectTransform* fill = MakeRect("Fill", parent->transform(), {-20, -20}, {}, {0, 0}, {1, 1});
    RectTransform* corner =
        MakeRect("Corner", parent->transform(), {50, 50}, {-10, -10}, {1, 1}, {1, 1}, {1, 1});

    parent->SetSizeDelta({800, 600});
    // No layout is forced after the resize, so these reads must already see it. The fill becomes
    // 800 - 20 by 600 - 20; the corner's pivot lands 10 inside (400, 300).
    ExpectRect(fill->rect(), -390, -290, 780, 580);
    EXPECT_NEAR(corner->transform()->localPosition().x, 390, 1e-3f);
    EXPECT_NEAR(corner->transform()->localPosition().y, 290, 1e-3f);

    // Offsets are the corners' distances from their anchors.
    EXPECT_NEAR(fill->offsetMin().x, 10, 1e-3f);
    EXPECT_NEAR(fill->offsetMax().y, -10, 1e-3f);
    fill->SetOffsetMin({0, 0});
    fill->SetOffsetMax({0, 0});
    // With zero offsets both corners sit on their anchors, so the fill equals the parent's
    // rectangle.
    ExpectRect(fill->rect(), -400, -300, 800, 600);
}

TEST_F(UiTest, WorldCornersFollowTheCanvasScale) {
    // Set before the canvas is made, which gives it a scale of 960 / 1920 = 0.5.
    SetScreen(540, 960);
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Box", canvas->transform(), {200, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Half the reference on this screen: the box is 100 × 50 pixels at the bottom-left.
    EXPECT_NEAR(c[0].x, 0, 1e-3f);
    EXPECT_NEAR(c[0].y, 0, 1e-3f);
    EXPECT_NEAR(c[1].y, 50, 1e-3f);
    EXPECT_NEAR(c[2].x, 100, 1e-3f);
    EXPECT_NEAR(c[3].y, 0, 1e-3f);
}

TEST_F(UiTest, MovingTheTransformDirectlyShiftsTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas->transform(), {400, 400});
    RectTransform* rt = MakeRect("Child", parent->transform(), {50, 50}, {10, 20});
    rt->transform()->SetLocalPosition({110, 70, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 110, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 70, 1e-3f);
    // The next layout keeps the move instead of putting it back.
    parent->SetSizeDelta({600, 400});
    // The anchors are at the parent's centre, which stays at 0 when the parent widens, so x must
    // still be 110. Falling back to the original position would give 10.
    EXPECT_NEAR(rt->transform()->localPosition().x, 110, 1e-3f);
}

// The scaler matches the screen's height: the canvas is always 1920 units
// high, and its width follows the screen's shape.
// The whole 1080 x 1920 reference fits the screen, and the canvas grows the
// other way on a taller or a wider one: nothing laid out for the reference is
// ever cut off.
TEST_F(UiTest, ScalerFitsTheReferenceInTheScreen) {
    struct Case {
        int w, h;
        float scale, canvasWidth, canvasHeight;
    };
    const Case cases[] = {
        {1080, 1920, 1.f, 1080.f, 1920.f},
        {540, 960, 0.5f, 1080.f, 1920.f},
        {1440, 2560, 4.f / 3.f, 1080.f, 1920.f},
        {1080, 2340, 1.f, 1080.f, 2340.f},
        {1170, 2532, 1170.f / 1080.f, 1080.f, 2532.f * 1080.f / 1170.f},
        {1536, 2048, 2048.f / 1920.f, 1536.f * 1920.f / 2048.f, 1920.f},
        {1920, 1080, 0.5625f, 1920.f / 0.5625f, 1920.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        SetScreen(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        const Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.height, c.canvasHeight, 1e-1f);
        EXPECT_NEAR(r.width, c.canvasWidth, 1e-1f);
        // A button anchored to the top-right corner stays in the corner of the screen.
        RectTransform* b = MakeRect("Button", canvas->transform(), {100, 100}, {-50, -50}, {1, 1}, {1, 1});
        const Vector3 p = b->transform()->position();
        EXPECT_NEAR(p.x, c.w - 50 * c.scale, 1e-2f);
        EXPECT_NEAR(p.y, c.h - 50 * c.scale, 1e-2f);
        Object::Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(UiTest, CanvasFollowsAScreenSizeChangeOnItsNextLayout) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("Full", canvas->transform(), {0, 0}, {}, {0, 0}, {1, 1});
    SetScreen(720, 1280);
    // The canvas was laid out before the screen changed, so its old scale has to be replaced here.
    // The new one is 1280 / 1920, and 1080 units become 720 pixels.
    Canvas::ForceUpdateCanvases();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 720, 1e-2f);
    EXPECT_NEAR(c[2].y, 1280, 1e-2f);
}
