/*
 * Exercises a vertical ScrollRect both through its setters and through simulated touches, with the
 * content's anchored y as the measure. A larger y moves the content up and shows lower rows, so a
 * 2000-high list in the 800-high view rests between 0 and 1200. The touch tests create an event
 * system, build the view and run a frame before the first touch goes down; what follows the
 * release is then observed by running more frames.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 600 × 800 view at the centre of the screen over a list 2000 high,
// anchored at the top, as the gallery and the notice use it.
struct ScrollView {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // Covers the top 200 units of the content, so a touch there could become either a click or a
    // drag.
    Button* row = nullptr;
    int clicks = 0;
};

// The viewport object carries the image, the mask and the ScrollRect; the content is its child and
// the row is a child of the content.
ScrollView MakeScrollView(Transform* canvas, float contentHeight = 2000.f) {
    ScrollView v;
    auto* viewport = RectTransform::CreateObject("Scroll View", canvas);
    viewport->SetSizeDelta({600, 800});
    // Gives touches something to land on where no row lies, as in the drag that starts at the
    // view's centre.
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    v.content = RectTransform::CreateObject("Content", viewport->transform());
    // Anchored and pivoted at the top edge, so an anchored y of 0 means the list's top meets the
    // view's top, whatever its height.
    v.content->SetAnchors({0, 1}, {1, 1});
    v.content->SetPivot({0.5f, 1.f});
    v.content->SetSizeDelta({0, contentHeight});
    v.scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    v.scroll->SetContent(v.content);
    auto* row = RectTransform::CreateObject("Row", v.content->transform());
    row->SetAnchors({0, 1}, {1, 1});
    row->SetPivot({0.5f, 1.f});
    row->SetSizeDelta({0, 200});
    row->gameObject()->AddComponent<Image>();
    v.row = row->gameObject()->AddComponent<Button>();
    return v;
}

// Turns an offset from the screen's centre into a screen point, on a 1080 × 1920 screen where a
// canvas unit is one pixel. The view spans -400 to 400 in y, and the row 200 to 400 while the list
// is at the top.
Vector2 At(float x, float y) {
    return {540.f + x, 960.f + y};
}

}  // namespace

TEST_F(UiTest, NormalizedPositionRunsFromTopToBottomAndIsClamped) {
    Canvas* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas->transform());
    EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_FLOAT_EQ(v.scroll->CalculateOffset(0.f), 0.f);

    v.scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(v.content->anchoredPosition().y, 1200.f, 1e-3f);  // 2000 − 800: the last row at the bottom
    v.scroll->SetVerticalNormalizedPosition(0.5f);
    // y is (1 - position) × 1200, so 0.5 gives 600. Out of range, -3 counts as 0 and 7 as 1.
    EXPECT_NEAR(v.content->anchoredPosition().y, 600.f, 1e-3f);
    v.scroll->SetVerticalNormalizedPosition(-3.f);
    EXPECT_NEAR(v.content->anchoredPosition().y, 1200.f, 1e-3f);
    v.scroll->SetVerticalNormalizedPosition(7.f);
    EXPECT_NEAR(v.content->anchoredPosition().y, 0.f, 1e-3f);

    // Pulled below the top, the content is owed the way back.
    v.content->SetAnchoredPosition({0, -150});
    // The offset is the move that would bring the content back into range: 0 - (-150) = 150 here,
    // and 1200 - 1300 = -100 past the bottom. Setting the anchored position directly is not
    // clamped, which is what makes these states possible.
    EXPECT_NEAR(v.scroll->CalculateOffset(0.f), 150.f, 1e-3f);
    v.content->SetAnchoredPosition({0, 1300});
    EXPECT_NEAR(v.scroll->CalculateOffset(0.f), -100.f, 1e-3f);
}

TEST_F(UiTest, ContentShorterThanTheViewStaysAtTheTop) {
    Canvas* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas->transform(), 500.f);
    v.content->SetAnchoredPosition({0, 120});
    EXPECT_NEAR(v.scroll->CalculateOffset(0.f), -120.f, 1e-3f);
    v.scroll->SetVerticalNormalizedPosition(0.f);
    // With 500 in a view of 800 there is nothing to scroll, so even the bottom position means 0.
    // Using 500 - 800 unclamped would put it at -300.
    EXPECT_NEAR(v.content->anchoredPosition().y, 0.f, 1e-3f);
}

TEST_F(UiTest, DraggingScrollsInsteadOfClickingAndGlidesAfterwards) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas->transform());
    int clicks = 0;
    v.row->onClick().Subscribe(Delegate<void()>::From([&clicks] { ++clicks; }));
    Frame();

    const Vector2 start = At(0, 300);  // on the first row
    Down(start);
    for (int i = 1; i <= 10; ++i)
        Move(start + Vector2{0, 30.f * i});
    EXPECT_TRUE(v.scroll->dragging());
    // Ten moves of 30 add up to 300, and the content must have followed the whole way.
    EXPECT_NEAR(v.content->anchoredPosition().y, 300.f, 1e-2f);
    // The drag takes the press away from the button, so the release below does not count as a
    // click.
    EXPECT_FALSE(v.row->isPressed());
    Up(start + Vector2{0, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(v.scroll->velocity(), 1000.f);

    // It glides on, slower every frame, and comes to rest within the list.
    float last = v.content->anchoredPosition().y;
    // Large enough that the first frame's step always passes the comparison.
    float lastStep = 1e9f;
    for (int i = 0; i < 20; ++i) {
        Frame();
        const float y = v.content->anchoredPosition().y;
        EXPECT_GT(y, last);
        EXPECT_LT(y - last, lastStep);
        lastStep = y - last;
        last = y;
    }
    // Long enough for the glide to end; the speed must then be exactly zero, not merely small.
    Frame(600);
    EXPECT_FLOAT_EQ(v.scroll->velocity(), 0.f);
    EXPECT_LE(v.content->anchoredPosition().y, 1200.f + 1e-2f);

    // A touch that stays put is still a click.
    v.scroll->SetVerticalNormalizedPosition(1.f);
    Frame();
    // With the list back at the top, 350 is on the row. A shift of (3, 2) is too small to start a
    // drag, so the release gives the first click of the test.
    Down(At(0, 350));
    Move(At(3, 352));
    Up(At(3, 352));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas->transform());
    Frame();
    const Vector2 start = At(0, 0);
    Down(start);
    Move(start + Vector2{0, -50});
    Move(start + Vector2{0, -400});
    // Dragged 400 down from the top: the content follows by less than that.
    const float pulled = v.content->anchoredPosition().y;
    // Bounds the stretch without pinning its formula: the content has to move, but by less than
    // the finger.
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -400.f);
    Up(start + Vector2{0, -400});
    Frame(60);
    EXPECT_NEAR(v.content->anchoredPosition().y, 0.f, 0.05f);
    EXPECT_FLOAT_EQ(v.scroll->velocity(), 0.f);

    // Clamped: it stops dead at the end.
    v.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Down(start);
    Move(start + Vector2{0, -50});
    Move(start + Vector2{0, -400});
    // Read while the finger is still down, so the content must not leave the top even during the
    // drag.
    EXPECT_NEAR(v.content->anchoredPosition().y, 0.f, 1e-3f);
    Up(start + Vector2{0, -400});
}

TEST_F(UiTest, ADragWhoseTouchVanishesEndsAndTheViewGlides) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ScrollView v = MakeScrollView(canvas->transform());
    Frame();
    const Vector2 start = At(0, 300);
    Down(start);
    for (int i = 1; i <= 10; ++i)
        Move(start + Vector2{0, 30.f * i});
    ASSERT_TRUE(v.scroll->dragging());
    // The input is reset under the finger (focus lost): no end of touch comes.
    engine::Input::Reset();
    // The view lets go during the frame after the reset, so one has to run before dragging() is
    // read.
    Frame();
    EXPECT_FALSE(v.scroll->dragging()) << "the view stays held by a finger that is gone";
    // Taken once the drag is over, so any further rise comes from the speed gathered in the ten
    // moves.
    const float y = v.content->anchoredPosition().y;
    Frame(5);
    EXPECT_GT(v.content->anchoredPosition().y, y) << "the view does not glide on";
}
