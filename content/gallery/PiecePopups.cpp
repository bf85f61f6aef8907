/*
 * Builds two popups in code as trees of UI objects and registers a builder for each under the path
 * its PopupType carries. A builder makes the dimmed full-screen root, adds the popup component,
 * hangs the pictures and labels below it, and stores in the component's fields the objects it will
 * drive later. Buttons are bound to the component's event methods, and the tree is handed back
 * inactive. Object names matter as well as pointers, since some buttons are looked up by name.
 */
#include <string>

#include "content/ToolkitContent.h"
#include "content/gallery/GalleryContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/PopupType.h"
#include "game/screens/Popup_PieceAds.h"
#include "game/screens/Popup_UsePiece.h"
#include "game/screens/UiText.h"
#include "game/shell/ButtonBlock.h"

namespace content::gallery {

namespace {

using namespace engine;

// The dim is made here as the root's first child, so whatever a builder adds afterwards follows it
// in sibling order.
RectTransform* PieceRoot(const char* name) {
    RectTransform* root = RectTransform::CreateObject(name);
    UIPopup::setUp_CanvasFullScreen(root);
    RectTransform* dim = ui::ScreenCover("Dim", root->transform());
    auto* dimImg = dim->gameObject()->AddComponent<Image>();
    dimImg->SetColor(Color(ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.66f));
    dim->gameObject()->AddComponent<ButtonBlock>();
    return root;
}

// The result can be null, so callers test it before adding it to an Animation.
std::shared_ptr<AnimationClip> Clip(const char* name) {
    return AnimationClip::Load(std::string("[Clips]/") + name);
}

// A price button: a pill with an icon, the price, and the cover that shows
// when the account cannot pay.
UiText* PriceButton(const char* name, Transform* parent, const char* sprite, const char* icon, Vector2 at,
                    GameObject*& cover) {
    // The caller's name goes on the pill itself, which is how BuildUsePiece finds the button
    // again.
    Image* img = ui::Picture(name, parent, ui::Sprite("Atlas_Main", sprite), at, {330.f, 150.f});
    ui::Picture("Icon", img->transform(), ui::Sprite("Atlas_Main", icon), {-92.f, 8.f}, {96.f, 96.f});
    // Offsets run from the pill's centre: the icon ends at -92 + 48 = -44 and the price box spans
    // 42 ± 90, or -48 to 132, inside the right edge at 165.
    Text* price = ui::Label("Price", img->transform(), {180.f, 100.f}, {42.f, 8.f}, 58, Color::white());
    auto* text = price->gameObject()->AddComponent<UiText>();
    text->m_bIsShrink = true;
    // Over the button, catching its touches.
    Image* block = ui::Picture("Cover", img->transform(), ui::Sprite(kAtlas, "gal_btn_cover"), {0.f, 0.f},
                               {334.f, 154.f});
    // At 334 by 154 the cover passes the 330 by 150 pill by 2 units on each side, so no rim shows.
    block->gameObject()->AddComponent<ButtonBlock>();
    // The lock goes on the icon, so the price that cannot be paid stays readable.
    ui::Picture("Lock", block->transform(), ui::Sprite(kAtlas, "gal_lock"), {-92.f, 8.f}, {84.f, 84.f})
        ->SetRaycastTarget(false);
    block->gameObject()->SetActive(false);
    // The return value is the price text, so the cover leaves through the reference parameter.
    cover = block->gameObject();
    return text;
}

GameObject* BuildUsePiece() {
    RectTransform* root = PieceRoot("Popup_UsePiece");
    auto* popup = root->gameObject()->AddComponent<Popup_UsePiece>();
    Image* panel = ui::Picture("Panel", root->transform(), ui::Sprite("Atlas_Main", "bg_01"), {0.f, 20.f},
                               {880.f, 640.f});
    Transform* p = panel->transform();
    // The badge spans 200 to 400 while the panel's top edge is at 320, so it stands 80 units proud
    // of it.
    ui::Picture("Badge", p, ui::Sprite(kAtlas, "gal_piece_coin"), {0.f, 300.f}, {200.f, 200.f});
    Text* caption = ui::Label("Caption", p, {780.f, 220.f}, {0.f, 70.f}, 54, ui::kInk);
    caption->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    caption->SetLineSpacing(1.1f);
    popup->m_txtCaption = caption;

    GameObject* goldCover = nullptr;
    GameObject* pieceCover = nullptr;
    // Centres at ±190 and half widths of 165 leave a 50-unit gap between the two buttons.
    popup->m_scrGold = PriceButton("Btn_Gold", p, "button_5", "icon_coin", {-190.f, -170.f}, goldCover);
    popup->m_scrPiece = PriceButton("Btn_Piece", p, "button_blue", "icon_pcoin", {190.f, -170.f}, pieceCover);
    popup->m_goBlock_GoldBtn = goldCover;
    popup->m_goBlock_PieceBtn = pieceCover;
    // PriceButton returns only the text, so the buttons are fetched by name; these strings must
    // match the ones passed above.
    ui::Bind(p->Find("Btn_Gold")->gameObject(), popup, &Popup_UsePiece::Event_UseGold);
    ui::Bind(p->Find("Btn_Piece")->gameObject(), popup, &Popup_UsePiece::Event_UsePiece);
    Image* close =
        ui::Picture("Btn_Close", p, ui::Sprite("Atlas_Main", "icon_close"), {400.f, 280.f}, {120.f, 120.f});
    ui::Bind(close->gameObject(), popup, &Popup_UsePiece::Event_Close);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

GameObject* BuildPieceAds() {
    RectTransform* root = PieceRoot("Popup_PieceAds");
    auto* popup = root->gameObject()->AddComponent<Popup_PieceAds>();

    // The panel fades away during the celebration; the stage with the coin stays.
    RectTransform* panelRt = ui::Rect("PanelGroup", root->transform(), {1080.f, 1920.f});
    // The group's alpha covers everything below it, so the stage has to stay its sibling: as a
    // child, the coin would fade too.
    popup->m_canvasPopup = panelRt->gameObject()->AddComponent<CanvasGroup>();
    Image* panel = ui::Picture("Panel", panelRt->transform(), ui::Sprite("Atlas_Main", "bg_01"),
                               {0.f, -120.f}, {880.f, 560.f});
    Transform* p = panel->transform();
    Text* caption = ui::Label("Caption", p, {780.f, 200.f}, {0.f, 60.f}, 54, ui::kInk);
    caption->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    caption->SetLineSpacing(1.1f);
    popup->m_txtCaption = caption;
    Image* watch = ui::Picture("Btn_PlayAds", p, ui::Sprite("Atlas_Main", "button_green"), {0.f, -160.f},
                               {420.f, 160.f});
    ui::Picture("Icon", watch->transform(), ui::Sprite("Atlas_Main", "icon_video"), {-110.f, 8.f},
                {110.f, 110.f});
    ui::Label("Plus", watch->transform(), {200.f, 100.f}, {50.f, 8.f}, 66, Color::white())->SetText("+1");
    ui::Bind(watch->gameObject(), popup, &Popup_PieceAds::Event_PlayAds);
    Image* close =
        ui::Picture("Btn_Cancel", p, ui::Sprite("Atlas_Main", "icon_close"), {400.f, 250.f}, {120.f, 120.f});
    ui::Bind(close->gameObject(), popup, &Popup_PieceAds::Event_Cancel);

    // The stage: the spinning light, the coin and its two waypoints up to the counter.
    RectTransform* stage = ui::Rect("Stage", root->transform(), {1080.f, 1920.f});
    Image* backlight = ui::Picture("Backlight", stage->transform(), ui::Sprite(kAtlas, "gal_rays"),
                                   {0.f, 330.f}, {640.f, 640.f});
    // The rays reach down to 330 - 320 = 10, over the panel's top edge at 160, so they must not
    // take touches.
    backlight->SetRaycastTarget(false);
    auto* spin = backlight->gameObject()->AddComponent<TweenRotation>();
    spin->from = {0.f, 0.f, 0.f};
    // One full turn ends at the angle it began with, so the loop restarts without a jump.
    spin->to = {0.f, 0.f, -360.f};
    spin->duration = 6.f;
    spin->style = TweenStyle::Loop;
    popup->m_tweenRotBacklight = spin;
    Image* icon = ui::Picture("Icon", stage->transform(), ui::Sprite(kAtlas, "gal_piece_coin"), {0.f, 330.f},
                              {300.f, 300.f});
    icon->SetRaycastTarget(false);
    popup->m_rectTrnIcon = icon->rectTransform();
    popup->m_rectTrnTarget01 = ui::Rect("Target01", stage->transform(), {10.f, 10.f}, {-60.f, 560.f});
    // The counter's icon sits at (-112, 802) in stage units, two units from this point; move the
    // counter and this target must move with it.
    popup->m_rectTrnTarget02 = ui::Rect("Target02", stage->transform(), {10.f, 10.f}, {-110.f, 800.f});

    // The counter the coin lands on.
    Image* plate = ui::Picture("Counter", stage->transform(), ui::Sprite(kAtlas, "gal_plate"), {0.f, 800.f},
                               {300.f, 100.f});
    ui::Picture("Icon", plate->transform(), ui::Sprite("Atlas_Main", "icon_pcoin"), {-112.f, 2.f},
                {92.f, 92.f});
    Text* count = ui::Label("Count", plate->transform(), {190.f, 80.f}, {30.f, 2.f}, 52, Color::white());
    popup->m_scrTxtPieceCount = count->gameObject()->AddComponent<UiText>();
    auto* fluffy = plate->gameObject()->AddComponent<Animation>();
    fluffy->playAutomatically = false;
    // Without the clip the component still exists, so the popup's field is set either way.
    if (auto clip = Clip("PieceAds_Fluffy")) {
        fluffy->AddClip(std::move(clip), "PieceAds_Fluffy");
        fluffy->SetDefaultClip("PieceAds_Fluffy");
    }
    popup->m_aniPieceFluffy = fluffy;

    // Sitting on the root, this animation can reach both the panel group and the stage. It gets no
    // default clip, unlike the counter's.
    auto* ani = root->gameObject()->AddComponent<Animation>();
    ani->playAutomatically = false;
    for (const char* name : {"PieceAds_Wait", "PieceAds_Success"})
        if (auto clip = Clip(name))
            ani->AddClip(std::move(clip), name);
    popup->m_aniSuccess = ani;
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

// Only the builder functions are handed over here; no popup is built yet. Both types need a path,
// as each result is dereferenced directly.
void RegisterPiecePopups() {
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::UsePiece)), BuildUsePiece);
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::PieceAds)), BuildPieceAds);
}

}  // namespace content::gallery
