#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/main/MainScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UI_Main.h"
#include "game/screens/UiText.h"
#include "game/shell/ButtonBlock.h"
#include "game/shell/UI_Title.h"

namespace content::main {

namespace {

using namespace engine;
using KI = KeyInterpolation;

constexpr const char* kAtlas = "Atlas_Main";

std::shared_ptr<engine::Sprite> Main(const char* name) {
    return ui::Sprite(kAtlas, name);
}

// A rectangle anchored to a corner or an edge of its parent.
RectTransform* Anchored(const char* name, Transform* parent, Vector2 size, Vector2 position, Vector2 anchor) {
    return ui::Rect(name, parent, size, position, anchor);
}

// A dark plate with a light rim, stretched from its nine-slice sprite.
Image* Plate(const char* name, Transform* parent, Vector2 size, Vector2 position, Vector2 anchor) {
    Image* img = ui::Picture(name, parent, Main("main_plate"), {}, size);
    // Both anchors are the same point, so the plate keeps its given size instead of stretching
    // with the parent, and the position set next is an offset from that point.
    img->rectTransform()->SetAnchors(anchor, anchor);
    img->rectTransform()->SetAnchoredPosition(position);
    img->SetRaycastTarget(false);
    return img;
}

// A number (or a short text) with the UiText that screens write it through.
UiText* Number(const char* name, Transform* parent, Vector2 size, Vector2 position, int fontSize, Color color,
               TextAnchor align = TextAnchor::MiddleCenter) {
    Text* txt = ui::Label(name, parent, size, position, fontSize, color);
    txt->SetAlignment(align);
    auto* t = txt->gameObject()->AddComponent<UiText>();
    // The box has a fixed size while the value written to it can grow, so each number made here
    // has shrinking switched on.
    t->m_bIsShrink = true;
    return t;
}

// A round button: its icon is the button.
Image* RoundButton(const char* name, Transform* parent, const char* icon, Vector2 position, Vector2 anchor,
                   float size, UI_Main* ui, void (UI_Main::*handler)()) {
    // Unlike in Plate, the raycast target is not switched off here, because this image has to
    // receive the touch that runs the handler on ui.
    Image* img = ui::Picture(name, parent, Main(icon), {}, {size, size});
    img->rectTransform()->SetAnchors(anchor, anchor);
    img->rectTransform()->SetAnchoredPosition(position);
    ui::Bind(img->gameObject(), ui, handler);
    return img;
}

void Label(UI_Main* ui, Text* txt, const char* key) {
    // The key itself is the first text shown. The pair stored next keeps the text and its key
    // together, so the wording can be looked up again without searching the tree.
    txt->SetText(key);
    ui->m_listTxtLabel.emplace_back(txt, key);
}

GameObject* BuildGold(Transform* root, UI_Main* ui) {
    // The anchor is the parent's top left corner, so a positive x and a negative y move the plate
    // inwards.
    Image* plate = Plate("Gold", root, {380.f, 116.f}, {236.f, -104.f}, {0.f, 1.f});
    Image* coin = ui::Picture("Coin", plate->transform(), Main("icon_coin"), {-140.f, 2.f}, {104.f, 104.f});
    coin->SetRaycastTarget(false);
    ui->m_scrTxt_Gold = Number("Value", plate->transform(), {236.f, 96.f}, {40.f, 2.f}, 62, Color::white(),
                               TextAnchor::MiddleLeft);
    return plate->gameObject();
}

GameObject* BuildTop(Transform* root, UI_Main* ui) {
    RectTransform* top = ui::Stretch("Top", root);
    // The best score hangs under the top edge on a plate of its own.
    Image* score = Plate("Score", top->transform(), {420.f, 190.f}, {0.f, -290.f}, {0.5f, 1.f});
    Text* best = ui::Label("Label", score->transform(), {380.f, 56.f}, {0.f, 52.f}, 42,
                           Color::FromBytes(255, 210, 63));
    Label(ui, best, "Wrd_Best");
    ui->m_scrTxt_Score =
        Number("Value", score->transform(), {380.f, 120.f}, {0.f, -22.f}, 100, Color::white());
    // The plate is the parent of both the caption and the number, so switching this one object off
    // hides the whole best score.
    ui->m_goScoreRoot = score->gameObject();

    RoundButton("Option", top->transform(), "icon_option", {-100.f, -104.f}, {1.f, 1.f}, 150.f, ui,
                &UI_Main::Event_Option);
    return top->gameObject();
}

GameObject* BuildSide(Transform* root, UI_Main* ui) {
    RectTransform* side = ui::Stretch("Side", root);
    // The unit switch: the head of the other look inside a ring that spins
    // now and then to catch the eye.
    RectTransform* unit =
        Anchored("ChangeUnit", side->transform(), {190.f, 190.f}, {130.f, 250.f}, {0.f, 0.5f});
    // Made before the icon, the ring is the earlier sibling and lies behind it. It ignores
    // touches, so only the icon switches the unit.
    Image* ring = ui::Picture("Outline", unit->transform(), Main("main_unit_outline"), {}, {190.f, 190.f});
    ring->SetRaycastTarget(false);
    auto* spin = ring->gameObject()->AddComponent<TweenRotation>();
    spin->from = {0.f, 0.f, 0.f};
    // A full turn ends at the angle it started from, so the ring does not jump when the tween
    // finishes or starts again.
    spin->to = {0.f, 0.f, -360.f};
    spin->duration = 0.8f;
    spin->curve = AnimationCurve({{0.f, 0.f, KI::EaseInOut}, {1.f, 1.f}});
    // The tween starts disabled, so the ring rests until code holding m_tweenRotUnitOutline
    // enables it.
    spin->SetEnabled(false);
    ui->m_tweenRotUnitOutline = spin;
    Image* icon = ui::Picture("Icon", unit->transform(), Main("icon_skin_gut"), {}, {150.f, 150.f});
    ui::Bind(icon->gameObject(), ui, &UI_Main::Event_Change_Unit);
    ui->m_imgChangeUnit = icon;

    // The gold video, beside the cloud that pays it.
    RectTransform* ads = Anchored("AdsGold", side->transform(), {200.f, 240.f}, {-130.f, 430.f}, {1.f, 0.5f});
    Image* video = ui::Picture("Button", ads->transform(), Main("icon_video"), {0.f, 30.f}, {170.f, 170.f});
    ui::Bind(video->gameObject(), ui, &UI_Main::Event_Ads);
    Image* tag = Plate("Amount", ads->transform(), {190.f, 76.f}, {0.f, -78.f}, {0.5f, 0.5f});
    ui->m_scrTxt_GetAdsGold =
        Number("Value", tag->transform(), {170.f, 64.f}, {0.f, 1.f}, 46, Color::FromBytes(255, 210, 63));
    // The group is stored rather than the button, so hiding it takes the amount plate away too.
    ui->m_goAdsBtn = ads->gameObject();

    // The timer has the same anchor and position as AdsGold, so the two overlap when both are
    // active. Move them together.
    Image* timer = Plate("AdsTimer", side->transform(), {220.f, 84.f}, {-130.f, 430.f}, {1.f, 0.5f});
    Image* clock =
        ui::Picture("Clock", timer->transform(), Main("main_icon_clock"), {-78.f, 2.f}, {64.f, 64.f});
    clock->SetRaycastTarget(false);
    ui->m_scrTxt_AdsTimer =
        Number("Value", timer->transform(), {150.f, 70.f}, {28.f, 2.f}, 48, Color::white());
    ui->m_goAdsTimer = timer->gameObject();
    return side->gameObject();
}

GameObject* BuildBottom(Transform* root, UI_Main* ui) {
    RectTransform* bottom = ui::Stretch("Bottom", root);
    Image* play = ui::Picture("Play", bottom->transform(), Main("button_play"), {}, {560.f, 210.f});
    play->rectTransform()->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    play->rectTransform()->SetAnchoredPosition({0.f, 420.f});
    ui::Bind(play->gameObject(), ui, &UI_Main::Event_InGameStart);
    Image* arrow =
        ui::Picture("Arrow", play->transform(), Main("main_icon_play"), {-150.f, 6.f}, {96.f, 96.f});
    arrow->SetRaycastTarget(false);
    // The word's box starts a clear gap after the arrow (which ends at -102)
    // and stops short of the button's rounded end; a long word shrinks to it.
    Text* word = ui::Label("Label", play->transform(), {330.f, 130.f}, {82.f, 8.f}, 92, Color::white());
    Label(ui, word, "Wrd_Play");

    struct Entry {
        const char* name;
        const char* icon;
        void (UI_Main::*handler)();
    };
    const Entry row[] = {{"Story", "icon_story", &UI_Main::Event_Story},
                         {"Gallery", "icon_gallery", &UI_Main::Event_Gallery},
                         {"Leaderboard", "icon_rank", &UI_Main::Event_Leaderboard},
                         {"Achievement", "icon_achieve", &UI_Main::Event_Achive}};
    float x = -381.f;
    for (const Entry& e : row) {
        RoundButton(e.name, bottom->transform(), e.icon, {x, 170.f}, {0.5f, 0.f}, 170.f, ui, e.handler);
        x += 254.f;
    }
    return bottom->gameObject();
}

}  // namespace

UI_Main* BuildMainScreen(Transform* canvas) {
    // The buttons and numbers keep clear of a notch and a home bar.
    RectTransform* holder = ui::SafeStretch("UI_Main", canvas);
    auto* ui = holder->gameObject()->AddComponent<UI_Main>();
    RectTransform* root = ui::Stretch("Root", holder->transform());
    ui->m_goRoot = root->gameObject();
    Transform* r = root->transform();
    ui->m_goSortRoot = {BuildGold(r, ui), BuildTop(r, ui), BuildSide(r, ui), BuildBottom(r, ui)};

    // Over everything on the screen while a move, a unit change or a gold
    // video is under way: it only swallows the touch.
    RectTransform* block = ui::ScreenCover("Block", r);
    auto* catcher = block->gameObject()->AddComponent<Image>();
    catcher->SetColor(Color(0.f, 0.f, 0.f, 0.f));
    block->gameObject()->AddComponent<ButtonBlock>();
    ui->m_goBlock = block->gameObject();
    return ui;
}

namespace {

// The title drops in with a bounce, holds, and flies up out of the way.
std::shared_ptr<AnimationClip> TitleClip() {
    // Track paths are relative to the animated object, here the title's Root. The logo lands at
    // 0.28 s, rests at 260 until 1.75 s and is gone by 2.3 s, the clip's length, while the shade
    // fades out over that same last stretch.
    return clips::ClipBuilder("Title_Play", 2.3f)
        .Track("Logo", "localScale.x",
               {{0.f, 0.2f}, {0.28f, 1.15f, KI::EaseOut}, {0.42f, 0.94f}, {0.55f, 1.f}})
        .Track("Logo", "localScale.y",
               {{0.f, 0.2f}, {0.28f, 1.15f, KI::EaseOut}, {0.42f, 0.94f}, {0.55f, 1.f}})
        .Track("Logo", "RectTransform.anchoredPosition.y",
               {{0.f, 1300.f, KI::EaseIn}, {0.28f, 260.f}, {1.75f, 260.f, KI::EaseIn}, {2.3f, 1400.f}})
        .Track("Shade", "Image.color.a", {{0.f, 0.f}, {0.2f, 0.35f}, {1.75f, 0.35f}, {2.3f, 0.f}})
        .clip;
}

}  // namespace

UI_Title* BuildTitle(Transform* canvas) {
    RectTransform* holder = ui::SafeStretch("UI_Title", canvas);
    auto* title = holder->gameObject()->AddComponent<UI_Title>();
    RectTransform* root = ui::Stretch("Root", holder->transform());
    RectTransform* shade = ui::ScreenCover("Shade", root->transform());
    auto* dim = shade->gameObject()->AddComponent<Image>();
    dim->SetColor(Color(ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.f));
    dim->SetRaycastTarget(false);
    Image* logo = ui::Picture("Logo", root->transform(), Main("title_logo"), {0.f, 260.f});
    logo->SetRaycastTarget(false);
    title->m_goRoot = root->gameObject();
    title->m_anim = clips::Animate(root->gameObject(), TitleClip());
    root->gameObject()->SetActive(false);
    return title;
}

}  // namespace content::main
