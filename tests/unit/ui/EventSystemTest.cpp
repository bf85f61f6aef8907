#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

using namespace engine;

namespace {

// The screen point of a canvas position on the 1080 × 1920 screen (canvas
// units are pixels there; the canvas's origin is the screen's centre).
Vector2 At(float x, float y) {
    return {540.f + x, 960.f + y};
}

const char* HitName(Vector2 screen) {
    UiRaycastHit hit = CanvasSystem::Raycast(screen);
    return hit ? hit.gameObject->name().c_str() : "nothing";
}

}  // namespace

TEST_F(UiTest, TheTopmostElementUnderThePointIsHit) {
    Canvas* back = MakeCanvas("Back", 0);
    Canvas* front = MakeCanvas("Front", 5);
    MakeImage("Panel", back->transform(), {600, 600});
    Image* first = MakeImage("First", back->transform(), {200, 200}, {-100, 0});
    MakeImage("Second", back->transform(), {200, 200}, {0, 0});  // later sibling: over First
    MakeImage("Child", first->transform(), {50, 50}, {-50, 0});  // over its parent
    MakeImage("Popup", front->transform(), {100, 100}, {200, 200});
    Image* ghost = MakeImage("Ghost", front->transform(), {1000, 1000});
    ghost->SetRaycastTarget(false);

    EXPECT_STREQ(HitName(At(-180, 0)), "First");
    EXPECT_STREQ(HitName(At(-50, 0)), "Second");
    EXPECT_STREQ(HitName(At(-150, 0)), "Child");
    EXPECT_STREQ(HitName(At(250, 250)), "Popup");  // the canvas with the higher sort order
    EXPECT_STREQ(HitName(At(280, -280)), "Panel");
    EXPECT_STREQ(HitName(At(400, 400)), "nothing");

    // Raising the back canvas above the front one puts its panel on top.
    back->SetSortingOrder(10);
    EXPECT_STREQ(HitName(At(250, 250)), "Panel");

    // An inactive element is not there; a text-less, image-less object never is.
    first->gameObject()->SetActive(false);
    EXPECT_STREQ(HitName(At(-180, 0)), "Panel");
}

TEST_F(UiTest, CanvasGroupsAndClippingDecideWhatATouchCanReach) {
    Canvas* canvas = MakeCanvas();
    MakeImage("Under", canvas->transform(), {400, 400});
    RectTransform* overlay = MakeRect("Overlay", canvas->transform(), {400, 400});
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    MakeImage("Blocker", overlay->transform(), {400, 400});

    EXPECT_STREQ(HitName(At(0, 0)), "Blocker");
    group->SetBlocksRaycasts(false);
    EXPECT_STREQ(HitName(At(0, 0)), "Under");
    // A group that is merely not interactable still catches the touch.
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_STREQ(HitName(At(0, 0)), "Blocker");

    // Outside a clipping parent's rectangle its children cannot be touched.
    Image* viewport = MakeImage("Viewport", canvas->transform(), {200, 200}, {0, 400});
    viewport->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Row", viewport->transform(), {200, 600});
    EXPECT_STREQ(HitName(At(0, 450)), "Row");
    EXPECT_STREQ(HitName(At(0, 650)), "nothing");
    Image* masked = MakeImage("MaskShape", canvas->transform(), {100, 100}, {-400, -400});
    masked->gameObject()->AddComponent<Mask>();
    MakeImage("Picture", masked->transform(), {300, 300});
    EXPECT_STREQ(HitName(At(-400, -400)), "Picture");
    EXPECT_STREQ(HitName(At(-400, -300)), "nothing");
}

// A button with a journal of what happened to it.
struct ClickFixture {
    std::vector<std::string> clicks;
    Button* Make(Transform* parent, const char* name, Vector2 size, Vector2 pos) {
        Image* img = UiTest_MakeImage(name, parent, size, pos);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick().Subscribe(Delegate<void()>::From([this, name] { clicks.push_back(name); }));
        return b;
    }
    static Image* UiTest_MakeImage(const char* name, Transform* parent, Vector2 size, Vector2 pos) {
        auto* rt = RectTransform::CreateObject(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt->gameObject()->AddComponent<Image>();
    }
};

TEST_F(UiTest, ReleasingOverThePressedButtonClicksIt) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ClickFixture f;
    Button* a = f.Make(canvas->transform(), "A", {200, 200}, {-200, 0});
    Button* b = f.Make(canvas->transform(), "B", {200, 200}, {200, 0});
    Frame();

    Tap(At(-200, 0));
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"A"}));

    // Pressed on A, released on B: neither is clicked.
    Down(At(-200, 0));
    EXPECT_TRUE(a->isPressed());
    EXPECT_EQ(a->targetGraphic()->tint(), a->colors().pressed);
    Move(At(-150, 0));
    Up(At(200, 0));
    EXPECT_EQ(f.clicks.size(), 1u);
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(a->targetGraphic()->tint(), a->colors().normal);

    // A button that is not interactable catches the touch but does not click.
    b->SetInteractable(false);
    Frame();
    EXPECT_EQ(b->targetGraphic()->tint(), b->colors().disabled);
    Tap(At(200, 0));
    EXPECT_EQ(f.clicks.size(), 1u);

    // Nor does one under a canvas group that forbids it, until it allows it again.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(At(-200, 0));
    EXPECT_EQ(f.clicks.size(), 1u);
    group->SetInteractable(true);
    Tap(At(-200, 0));
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"A", "A"}));
}

TEST_F(UiTest, AClickGoesToTheButtonAboveTheTouchedImageAndTwoFingersClickApart) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ClickFixture f;
    Button* a = f.Make(canvas->transform(), "A", {300, 300}, {-300, 0});
    ClickFixture::UiTest_MakeImage("Icon", a->transform(), {100, 100},
                                   {0, 0});  // the icon is what is touched
    f.Make(canvas->transform(), "B", {300, 300}, {300, 0});
    Frame();

    Tap(At(-300, 0));
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"A"}));

    Down(At(-300, 0), 0);
    Down(At(300, 0), 1);
    Up(At(300, 0), 1);
    Up(At(-300, 0), 0);
    EXPECT_EQ(f.clicks, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(UiTest, PointerOverTheInterfaceIsAnsweredForEachFinger) {
    EventSystem* events = MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    MakeImage("PauseButton", canvas->transform(), {150, 150}, {400, 800});
    Frame();

    EXPECT_FALSE(events->IsPointerOverGameObject(0));  // no finger at all
    Down(At(400, 800), 0);
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    Down(At(0, 0), 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    EXPECT_TRUE(events->IsPointerOverGameObject(0));
    // A hidden element is not under the finger.
    canvas->gameObject()->SetActive(false);
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    EXPECT_EQ(EventSystem::current(), events);
}

// A popup's own canvas nested under the screen's canvas but sorted above a
// second screen canvas: it draws and catches touches in its own place.
TEST_F(UiTest, ANestedCanvasThatOverridesSortingTakesItsOwnPlace) {
    Canvas* screen = MakeCanvas("Screen", 0);
    Canvas* hud = MakeCanvas("Hud", 5);
    MakeImage("HudPanel", hud->transform(), {400, 400});
    RectTransform* popupRoot = MakeRect("Popup", screen->transform(), {0, 0}, {}, {0, 0}, {1, 1});
    auto* popupCanvas = popupRoot->gameObject()->AddComponent<Canvas>();
    MakeImage("PopupPanel", popupRoot->transform(), {200, 200});

    EXPECT_STREQ(HitName(At(0, 0)), "HudPanel");  // nested: part of the screen canvas, under the hud
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(10);
    EXPECT_STREQ(HitName(At(0, 0)), "PopupPanel");
    EXPECT_STREQ(HitName(At(150, 150)), "HudPanel");
    // Its rectangle is still laid out by the screen canvas it sits in.
    EXPECT_EQ(popupRoot->rect().size(), screen->rectTransform()->rect().size());
}

TEST_F(UiTest, AButtonHeldWhenTheEventSystemGoesLetsGoWithoutAClick) {
    EventSystem* events = MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    ClickFixture f;
    Button* a = f.Make(canvas->transform(), "A", {200, 200}, {0, 0});
    Frame();
    Down(At(0, 0));
    EXPECT_TRUE(a->isPressed());
    events->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPressed());
    Up(At(0, 0));
    EXPECT_TRUE(f.clicks.empty());
}
