/*
 * Builds the demo's interface as one tree of objects under a single canvas. The entry point loads
 * the atlases, makes the canvas, ties it to the camera when there is one, and hands the canvas's
 * transform to one builder per region of the screen. The builders place most parts through three
 * helpers: one makes an anchored rectangle, the other two add an image or a text to it. Rectangles
 * that stretch with their parent are set up by hand instead. The camera must exist before the
 * build, and no pointer is kept here after it.
 */
#include "content/demo/RenderDemoInterface.h"

#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace content {

namespace {
using namespace engine;
using world::Find;

struct UiAtlases {
    std::shared_ptr<SpriteAtlas> main = SpriteAtlas::Load("[Atlas]/Atlas_Main");
    std::shared_ptr<SpriteAtlas> inGame = SpriteAtlas::Load("Atlas/InGame Atlas");
    std::shared_ptr<SpriteAtlas> pictures = SpriteAtlas::Load("[Atlas]/Atlas_Picture");
};

// Both anchors are the same point, so the size delta is the whole size and the position is an
// offset from that point of the parent.
RectTransform* Rect(const char* name, Transform* parent, Vector2 size, Vector2 position,
                    Vector2 anchor = {0.5f, 0.5f}) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Image* Picture(const char* name, Transform* parent, const std::shared_ptr<Sprite>& sprite, Vector2 size,
               Vector2 position, Vector2 anchor = {0.5f, 0.5f}) {
    Image* img = Rect(name, parent, size, position, anchor)->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    // A lookup can come back empty, so the sprite is checked before its border; without one the
    // image keeps its default type. Callers that want a fill set the type again afterwards.
    if (sprite && sprite->hasBorder())
        img->SetType(Image::Type::Sliced);
    return img;
}

// Takes no anchor, so a label is placed from the middle of its parent: x = -110 in the top bar
// means 110 left of the bar's centre.
Text* Label(const char* name, Transform* parent, const std::string& text, Vector2 size, Vector2 position,
            int fontSize, TextAnchor align = TextAnchor::MiddleCenter, Color color = Color::white()) {
    Text* t = Rect(name, parent, size, position)->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    t->SetColor(color);
    return t;
}

void BuildTopBar(const UiAtlases& a, Transform* canvas) {
    RectTransform* bar = RectTransform::CreateObject("Top Bar", canvas);
    bar->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    bar->SetPivot({0.5f, 1.f});
    // The anchors span the canvas's width, so the x here is a difference: -40 leaves 20 free on
    // each side, while the height is a plain 180.
    bar->SetSizeDelta({-40.f, 180.f});
    bar->SetAnchoredPosition({0.f, -20.f});
    Image* panel = bar->gameObject()->AddComponent<Image>();
    panel->SetSprite(Find(a.main, "bg_01"));
    panel->SetType(Image::Type::Sliced);
    panel->SetColor(Color(1.f, 1.f, 1.f, 0.9f));

    Image* coin =
        Picture("Coin", bar->transform(), Find(a.main, "icon_coin"), {90, 90}, {80, 0}, {0.f, 0.5f});
    coin->SetPreserveAspect(true);
    Label("Gold", bar->transform(), "1,234,567", {420, 120}, {-110, 0}, 64, TextAnchor::MiddleLeft,
          Color::FromBytes(110, 70, 20));
    Picture("Pause", bar->transform(), Find(a.inGame, "ingame_btn_pause"), {120, 120}, {-90, 0}, {1.f, 0.5f});

    // The fever gauge under the bar, filled to 60 %.
    Image* gaugeBack =
        Picture("Gauge", canvas, Find(a.inGame, "popup_gauge_bg"), {640, 64}, {0, -250}, {0.5f, 1.f});
    Image* fill =
        Picture("Fill", gaugeBack->transform(), Find(a.inGame, "popup_gauge_fill"), {610, 40}, {0, 0});
    // Replaces the sliced type that Picture may have picked for a sprite with a border; the fill
    // method and amount belong to this type.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // Shows 0.6 × 610 = 366 units of the bar. The label is fixed text, so the two must be changed
    // together.
    fill->SetFillAmount(0.6f);
    Label("Gauge Label", gaugeBack->transform(), "60%", {200, 60}, {0, 0}, 40);
}

void BuildSidePanel(const UiAtlases& a, Transform* canvas) {
    // A radial timer, at 60 % clockwise from the top.
    Image* timer = Picture("Timer", canvas, Find(a.main, "icon_coin"), {150, 150}, {120, -400}, {0.f, 1.f});
    timer->SetType(Image::Type::Filled);
    timer->SetFillMethod(Image::FillMethod::Radial360);
    timer->SetFillOrigin(2);
    timer->SetFillAmount(0.6f);

    // The button; a click writes a line to the log.
    Image* face =
        Picture("Button", canvas, Find(a.main, "button_green"), {300, 130}, {360, -400}, {0.f, 1.f});
    auto* button = face->gameObject()->AddComponent<Button>();
    button->onClick().Subscribe(Delegate<void()>::From([] { Debug::Log("RenderDemo: button clicked"); }));
    Label("Label", face->transform(), "OK", {280, 120}, {0, 4}, 56);

    // A panel faded to 60 % by its group, text and all.
    Image* faded =
        Picture("Faded Panel", canvas, Find(a.inGame, "popup_panel"), {300, 160}, {-180, -400}, {1.f, 1.f});
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
    Label("Faded Label", faded->transform(), "60% alpha", {280, 120}, {0, 0}, 40, TextAnchor::MiddleCenter,
          Color::FromBytes(60, 60, 90));

    // A picture seen through the round coin: the mask's shape is its alpha.
    Image* round =
        Picture("Round Mask", canvas, Find(a.main, "icon_coin"), {220, 220}, {-150, -620}, {1.f, 1.f});
    // The picture is 300 wide under a mask of 220: shifted by 20 it still reaches 130 from the
    // centre on its short side, past the mask's 110, so no gap shows.
    round->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    Picture("Masked Picture", round->transform(), Find(a.pictures, "picture_1"), {300, 300}, {20, -20});
}

void BuildScrollView(const UiAtlases& a, Transform* canvas) {
    Image* frame =
        Picture("Scroll View", canvas, Find(a.inGame, "popup_panel"), {400, 600}, {30, 40}, {0.f, 0.f});
    // With the pivot in the anchored corner, 30 and 40 are the gaps to the canvas's left and
    // bottom edges.
    frame->rectTransform()->SetPivot({0.f, 0.f});
    RectTransform* viewport = RectTransform::CreateObject("Viewport", frame->transform());
    viewport->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    viewport->SetSizeDelta({-60.f, -60.f});
    viewport->gameObject()->AddComponent<Image>()->SetColor(Color(0.f, 0.f, 0.f, 0.15f));
    viewport->gameObject()->AddComponent<RectMask2D>();

    RectTransform* content = RectTransform::CreateObject("Content", viewport->transform());
    content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    const int rows = 6;
    const float rowHeight = 130.f;
    // Six rows of 130 make 780 units against a viewport 600 - 60 = 540 high, so 240 are left to
    // scroll. The offset of 0.6 × 130 = 78 set at the end shows the stretch from 78 to 618, which
    // cuts the first and the fifth row.
    content->SetSizeDelta({0.f, rows * rowHeight});
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = RectTransform::CreateObject("Row", content->transform());
        row->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        row->SetPivot({0.5f, 1.f});
        row->SetSizeDelta({-20.f, rowHeight - 14.f});
        // Each slot is 130 high and its row 116, so 7 above and 7 below make a gap of 14. Row 0
        // covers 7 to 123 from the top, row 1 covers 137 to 253.
        row->SetAnchoredPosition({0.f, -i * rowHeight - 7.f});
        Image* img = row->gameObject()->AddComponent<Image>();
        img->SetSprite(Find(a.main, i % 2 ? "button_blue" : "button_5"));
        img->SetType(Image::Type::Sliced);
        row->gameObject()->AddComponent<Button>();
        Label("Row Label", row->transform(), "Row " + std::to_string(i + 1), {300, 100}, {0, 0}, 48);
    }
    auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    // Part-way down, so the viewport's clipping shows at both edges.
    content->SetAnchoredPosition({0.f, 0.6f * rowHeight});
}

void BuildLanguages(const UiAtlases& a, Transform* canvas) {
    Image* panel = Picture("Languages", canvas, Find(a.main, "bg_01"), {610, 520}, {-30, 40}, {1.f, 0.f});
    panel->rectTransform()->SetPivot({1.f, 0.f});
    const char* lines[] = {"게임을 종료할까요?", "ゲームを終了しますか？", "Quit the game?",
                           "确定要退出游戏吗？", "確定要離開遊戲嗎？"};
    Text* t = Label("Five Languages", panel->transform(), "", {540, 460}, {0, 0}, 46,
                    TextAnchor::MiddleCenter, Color::FromBytes(50, 50, 80));
    std::string all;
    // The break goes in front of each line but the first, so the text has no empty line at either
    // end.
    for (const char* l : lines)
        all += std::string(all.empty() ? "" : "\n") + l;
    t->SetText(all);
    t->SetLineSpacing(1.05f);
    t->SetFont("Font/NotoSansCJK-Bold");
}

}  // namespace

void BuildRenderDemoInterface() {
    const UiAtlases atlases;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* canvasGo = GameObject::Create("UIRoot");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    // The world's camera draws the interface too; while the scene is being
    // built it is not enabled yet, so it is found by name.
    GameObject* camGo = GameObject::Find("Main Camera");
    // With no camera found the canvas stays in its default mode and the interface is built all the
    // same.
    if (Camera* cam = camGo ? camGo->GetComponent<Camera>() : nullptr) {
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        canvas->SetPlaneDistance(5.f);
    }
    canvas->UpdateLayout();
    Transform* root = canvasGo->transform();

    BuildTopBar(atlases, root);
    BuildSidePanel(atlases, root);
    BuildScrollView(atlases, root);
    BuildLanguages(atlases, root);
}

}  // namespace content
