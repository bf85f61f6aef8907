#include <string>

#include "content/ToolkitContent.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/base/PopupType.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Notice.h"
#include "game/screens/Popup_Option.h"

namespace content {

namespace {

using namespace engine;

// A chunky pill button with a dark or white label; returns the label.
Text* PillButton(const char* name, Transform* parent, const char* atlas, const char* sprite, Vector2 position,
                 Vector2 size, Color ink = ui::kInk, int fontSize = 50) {
    // Only the picture and its label are made here. The caller makes it clickable by calling Bind
    // on the label's parent, which is this picture. The label is 60 narrower and 36 lower than the
    // pill: 340 × 136 leaves 280 × 100 for the words.
    Image* img = ui::Picture(name, parent, ui::Sprite(atlas, sprite), position, size);
    return ui::Label("Label", img->transform(), {size.x - 60.f, size.y - 36.f}, {0.f, 5.f}, fontSize, ink);
}

GameObject* BuildPopupMsg() {
    RectTransform* root = RectTransform::CreateObject("Popup_Msg");
    auto* popup = root->gameObject()->AddComponent<Popup_Msg>();
    UIPopup::setUp_CanvasFullScreen(root);

    Image* panel = ui::DialogFrame(root->transform(), {860.f, 600.f}, {0.f, 40.f});
    Transform* p = panel->transform();
    // The hero's badge sits on the frame's top edge as its heading.
    ui::Picture("Badge", p, ui::Sprite("Atlas_Popup", "popup_badge"), {0.f, 300.f}, {170.f, 170.f});

    Text* msg = ui::Label("Message", p, {740.f, 250.f}, {0.f, 60.f}, 56, ui::kInk);
    msg->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    msg->SetLineSpacing(1.15f);
    popup->m_txtMsg = msg;

    const Vector2 size{340.f, 136.f};
    const Vector2 one{0.f, -170.f};
    const Vector2 left{-190.f, -170.f};
    const Vector2 right{190.f, -170.f};
    auto layout = [&](const char* name) {
        RectTransform* rt = ui::Stretch(name, p);
        popup->m_goType.push_back(rt->gameObject());
        return rt->transform();
    };
    auto button = [&](const char* name, Transform* parent, const char* sprite, Vector2 at,
                      void (Popup_Msg::*handler)()) {
        Text* label = PillButton(name, parent, "Atlas_Main", sprite, at, size);
        ui::Bind(label->transform()->parent()->gameObject(), popup, handler);
        return label;
    };

    Transform* okOnly = layout("Btn_One_Ok");
    popup->m_txtOk.push_back(button("Ok", okOnly, "button_green", one, &Popup_Msg::Event_Ok));

    Transform* closeOnly = layout("Btn_One_Close");
    popup->m_txtClose = button("Close", closeOnly, "button_blue", one, &Popup_Msg::Event_Close);

    Transform* okCancel = layout("Btn_Two_Ok_Cancel");
    popup->m_txtCancel = button("Cancel", okCancel, "button_blue", left, &Popup_Msg::Event_Close);
    popup->m_txtOk.push_back(button("Ok", okCancel, "button_green", right, &Popup_Msg::Event_Ok));

    Transform* rateUs = layout("RateUs");
    popup->m_txtRefu = button("Later", rateUs, "button_blue", left, &Popup_Msg::Event_Close);
    popup->m_txtComment = button("Comment", rateUs, "button_5", right, &Popup_Msg::Event_Comment);

    for (const auto& go : popup->m_goType)
        go->SetActive(false);
    // Hidden until the manager shows it.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

GameObject* BuildPopupNotice() {
    RectTransform* root = RectTransform::CreateObject("Popup_Notice");
    auto* popup = root->gameObject()->AddComponent<Popup_Notice>();
    UIPopup::setUp_CanvasFullScreen(root);

    Image* panel = ui::DialogFrame(root->transform(), {900.f, 1500.f}, {0.f, -10.f});
    Transform* p = panel->transform();
    popup->m_txtTitle = ui::DialogRibbon(p, "popup_ribbon_pink", 560.f);

    RectTransform* content = ui::Stretch("Content", p);
    popup->m_goRoot = content->gameObject();

    // The scroll view: a clipped viewport over the picture, which scrolls up and down.
    const ui::ScrollList scrolling =
        ui::MakeScrollList(content->transform(), {800.f, 1190.f}, {0.f, 60.f}, Color::FromBytes(46, 26, 84));
    RectTransform* list = scrolling.list;
    popup->m_scrollRect = scrolling.scroll;
    popup->m_rectTrnRoot = scrolling.viewport;

    Image* picture = ui::Picture("Notice", list->transform(), ui::Sprite("Atlas_Popup", "notice_01"));
    picture->SetRaycastTarget(false);
    popup->m_img = picture;
    // The badge under the picture's title (800 × 1700, the badge at 250…550 ×
    // 540…620 from the top), held by anchors so that it follows the picture's size.
    Text* badge = ui::Label("New", picture->transform(), {0.f, 0.f}, {}, 50, Color::white());
    badge->rectTransform()->SetAnchors({270.f / 800.f, 1.f - 620.f / 1700.f},
                                       {530.f / 800.f, 1.f - 540.f / 1700.f});
    badge->rectTransform()->SetSizeDelta({0.f, 0.f});
    badge->rectTransform()->SetAnchoredPosition({0.f, 0.f});
    popup->m_txtNew = badge;

    // The check box and its words, bottom left; the close button bottom right.
    Image* box = ui::Picture("OneDayDisable", content->transform(),
                             ui::Sprite("Atlas_Popup", "popup_check_box"), {-360.f, -635.f}, {76.f, 76.f});
    Image* mark = ui::Picture("Check", box->transform(), ui::Sprite("Atlas_Popup", "popup_check_mark"),
                              {4.f, 8.f}, {84.f, 84.f});
    mark->SetRaycastTarget(false);
    popup->m_goOneDayDisbleCheck = mark->gameObject();
    Text* label = ui::Label("Label", box->transform(), {440.f, 80.f}, {268.f, 0.f}, 36, ui::kInk);
    label->SetAlignment(TextAnchor::MiddleLeft);
    popup->m_txtOneDayDisable = label;
    ui::Bind(box->gameObject(), popup, &Popup_Notice::Event_OneDayDisable);

    Text* close = PillButton("Close", content->transform(), "Atlas_Main", "button_blue", {305.f, -635.f},
                             {200.f, 116.f}, ui::kInk, 42);
    popup->m_txtClose = close;
    ui::Bind(close->transform()->parent()->gameObject(), popup, &Popup_Notice::Event_Close);

    root->gameObject()->SetActive(false);
    return root->gameObject();
}

// One settings row: its plate, a round icon on the left and the row's word.
Transform* OptionRow(const char* name, Transform* parent, float y, Popup_Option* popup, const char* key,
                     Image** icon) {
    // The caller may pass null for the icon to get a row without one. The sound picture is only
    // the starting sprite, and a row that needs another replaces it afterwards, as the language
    // row does.
    Image* row = ui::Picture(name, parent, ui::Sprite("Atlas_Popup", "popup_row"), {0.f, y}, {760.f, 150.f});
    if (icon)
        *icon =
            ui::Picture("Icon", row->transform(), ui::Sprite("Atlas_Main", "icon_sound_on"), {-295.f, 0.f});
    Text* label = ui::Label("Label", row->transform(), {320.f, 90.f}, {-50.f, 2.f}, 50, ui::kInk);
    label->SetAlignment(TextAnchor::MiddleLeft);
    // The label is stored with its text key and gets no words here, so the popup can write them in
    // the chosen language. A label left out of this list would stay without its word.
    popup->m_listLabel.emplace_back(label, key);
    return row->transform();
}

// A switch at the row's right: the track, and the knob inside it.
void OptionSwitch(Transform* row, Popup_Option* popup, Image** track, Image** knob,
                  void (Popup_Option::*handler)()) {
    *track = ui::Picture("Toggle", row, ui::Sprite("Atlas_Main", "toggle_2"), {200.f, 0.f});
    *knob = ui::Picture("Point", (*track)->transform(), ui::Sprite("Atlas_Main", "button_5"));
    (*knob)->SetRaycastTarget(false);
    ui::Bind((*track)->gameObject(), popup, handler);
}

// Holds everything placed about the middle of a frame `halfHeight` high, in
// and under `parent` (through the groups stretched over it), at the same
// distance from the frame's top edge instead, so that the frame can grow
// downwards under it.
void PinToTop(Transform* parent, float halfHeight) {
    for (Transform* child : parent->children()) {
        auto* rt = child->gameObject()->GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (rt->anchorMin() == Vector2{0.f, 0.f} && rt->anchorMax() == Vector2{1.f, 1.f}) {
            PinToTop(child, halfHeight);
        } else if (rt->anchorMin() == Vector2{0.5f, 0.5f} && rt->anchorMax() == Vector2{0.5f, 0.5f}) {
            const Vector2 at = rt->anchoredPosition();
            rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
            rt->SetAnchoredPosition({at.x, at.y - halfHeight});
        }
    }
}

GameObject* BuildPopupOption() {
    RectTransform* root = RectTransform::CreateObject("Popup_Option");
    auto* popup = root->gameObject()->AddComponent<Popup_Option>();
    UIPopup::setUp_CanvasFullScreen(root);

    constexpr Vector2 kPanelSize{880.f, 1000.f};
    Image* panel = ui::DialogFrame(root->transform(), kPanelSize, {0.f, 20.f});
    Transform* p = panel->transform();
    // Each page carries its own title on the ribbon.
    ui::DialogRibbon(p, "popup_ribbon_blue", 600.f)->gameObject()->SetActive(false);

    // ---- the main page ----
    RectTransform* mainPage = ui::Stretch("Page_Main", p);
    RectTransform* controls = ui::Stretch("Controls", mainPage->transform());
    // The other device's controls: the same switches without vibration, for
    // a device that cannot vibrate. Nothing shows it yet.
    RectTransform* other = ui::Stretch("Controls_NoVibration", mainPage->transform());
    popup->m_goDeviceType = {controls->gameObject(), other->gameObject()};
    Text* mainTitle =
        ui::Label("Title", mainPage->transform(), {480.f, 90.f}, {0.f, 504.f}, 54, Color::white());
    popup->m_listLabel.emplace_back(mainTitle, "Wrd_Option");

    Image* icon = nullptr;
    Image* track = nullptr;
    Image* knob = nullptr;
    Transform* sound = OptionRow("Sound", controls->transform(), 290.f, popup, "Wrd_Sound", &icon);
    OptionSwitch(sound, popup, &track, &knob, &Popup_Option::Event_SoundMute);
    popup->m_imgSoundMute = icon;
    popup->m_imgSoundToggleOnOffBG = track;
    popup->m_imgSoundTogglePoint = knob;

    Transform* vibes = OptionRow("Vibration", controls->transform(), 120.f, popup, "Wrd_Vibration", &icon);
    OptionSwitch(vibes, popup, &track, &knob, &Popup_Option::Event_Vibration);
    popup->m_imgVibes = icon;
    popup->m_imgVibesToggleOnOffBG = track;
    popup->m_imgVibesTogglePoint = knob;

    Transform* language = OptionRow("Language", controls->transform(), -50.f, popup, "Wrd_Language", &icon);
    icon->SetSprite(ui::Sprite("Atlas_Popup", "popup_icon_language"));
    Text* current = PillButton("Current", language, "Atlas_Popup", "popup_btn_white", {205.f, 0.f},
                               {290.f, 116.f}, ui::kInk, 44);
    ui::Bind(current->transform()->parent()->gameObject(), popup, &Popup_Option::Event_Language);
    popup->m_txtLanguage = current;

    Text* home = PillButton("Homepage", controls->transform(), "Atlas_Popup", "popup_btn_purple",
                            {0.f, -200.f}, {620.f, 126.f}, Color::white(), 48);
    ui::Picture("Icon", home->transform()->parent(), ui::Sprite("Atlas_Popup", "popup_icon_home"),
                {-240.f, 6.f})
        ->SetRaycastTarget(false);
    popup->m_listLabel.emplace_back(home, "Wrd_Homepage");
    popup->m_goBtnHomepage = home->transform()->parent()->gameObject();
    ui::Bind(home->transform()->parent()->gameObject(), popup, &Popup_Option::Event_MakerHomepage);

    Text* privacy = PillButton("Privacy", controls->transform(), "Atlas_Popup", "popup_btn_pink",
                               {0.f, -335.f}, {620.f, 126.f}, Color::white(), 44);
    ui::Picture("Icon", privacy->transform()->parent(), ui::Sprite("Atlas_Popup", "popup_icon_privacy"),
                {-240.f, 6.f})
        ->SetRaycastTarget(false);
    popup->m_listLabel.emplace_back(privacy, "Wrd_Privacy");
    popup->m_goBtnPrivate = privacy->transform()->parent()->gameObject();
    ui::Bind(popup->m_goBtnPrivate.get(), popup, &Popup_Option::Event_Private);

    // Saving to and loading from a file, side by side as wide as the rows:
    // only a device that can hand the player files shows them (the page; the
    // desktop has its `save export` and `save import` commands).
    RectTransform* transfer = ui::Rect("Transfer", controls->transform(), {760.f, 130.f}, {0.f, -470.f});
    popup->m_goTransfer = transfer->gameObject();
    const auto transferButton = [&](const char* name, const char* sprite, float x, const char* key,
                                    void (Popup_Option::*handler)()) {
        Text* label = PillButton(name, transfer->transform(), "Atlas_Popup", sprite, {x, 0.f}, {370.f, 130.f},
                                 Color::white(), 40);
        popup->m_listLabel.emplace_back(label, key);
        ui::Bind(label->transform()->parent()->gameObject(), popup, handler);
    };
    transferButton("SaveToFile", "popup_btn_purple", -195.f, "Wrd_SaveToFile",
                   &Popup_Option::Event_SaveToFile);
    transferButton("LoadFromFile", "popup_btn_pink", 195.f, "Wrd_LoadFromFile",
                   &Popup_Option::Event_LoadFromFile);
    transfer->gameObject()->SetActive(false);

    // The version keeps to the frame's bottom edge, under whatever is stacked.
    Text* version = ui::Label("Version", mainPage->transform(), {600.f, 60.f}, {0.f, 54.f}, 32,
                              Color::FromBytes(150, 138, 120));
    version->rectTransform()->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    popup->m_txtVersion = version;

    // ---- the language page ----
    RectTransform* langPage = ui::Stretch("Page_Language", p);
    Text* langTitle =
        ui::Label("Title", langPage->transform(), {480.f, 90.f}, {0.f, 504.f}, 54, Color::white());
    popup->m_listLabel.emplace_back(langTitle, "Wrd_Language");
    static constexpr const char* kNames[] = {"Lang_Korean", "Lang_Japanese", "Lang_English", "Lang_China_S",
                                             "Lang_China_T"};
    for (int i = 0; i < 5; ++i) {
        Text* name = PillButton(kNames[i], langPage->transform(), "Atlas_Popup", "popup_btn_white",
                                {0.f, 310.f - 150.f * static_cast<float>(i)}, {640.f, 130.f}, ui::kInk, 52);
        popup->m_listLabel.emplace_back(name, kNames[i]);
        Transform* button = name->transform()->parent();
        Image* mark =
            ui::Picture("Selected", button, ui::Sprite("Atlas_Popup", "popup_lang_check"), {250.f, 6.f});
        mark->SetRaycastTarget(false);
        popup->m_goLanguage.push_back(mark->gameObject());
        ui::Bind(button->gameObject(), popup, &Popup_Option::Event_LanguageChanged, i);
    }
    popup->m_goPage = {mainPage->gameObject(), langPage->gameObject()};

    // Closing: from the language page back to the main page, else away.
    Image* close =
        ui::Picture("Close", p, ui::Sprite("Atlas_Main", "icon_close"), {390.f, 465.f}, {120.f, 120.f});
    ui::Bind(close->gameObject(), popup, &Popup_Option::Event_Close);

    // The buttons under the switches stack from the language row down, as
    // the first two stand on the reference frame (a clear gap under the row,
    // a narrow one between buttons, and the version's room under the last).
    PinToTop(p, kPanelSize.y * 0.5f);
    popup->m_rectTrnPanel = panel->rectTransform();
    popup->m_fPanelHeight = kPanelSize.y;
    popup->m_listStack = {home->transform()->parent()->gameObject()->GetComponent<RectTransform>(),
                          privacy->transform()->parent()->gameObject()->GetComponent<RectTransform>(),
                          transfer};
    popup->m_fStackTop = kPanelSize.y * 0.5f + 137.f;
    popup->m_fStackGap = 9.f;
    popup->m_fStackBottom = 102.f;

    langPage->gameObject()->SetActive(false);
    other->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

// Each path comes from the PopupType, so the code that looks a popup up by type finds the prefab
// under the same string. The result of GetPath is dereferenced directly, so a type registered here
// must have a path.
void RegisterPopupPrefabs() {
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::Msg)), BuildPopupMsg);
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::Notice)), BuildPopupNotice);
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::Option)), BuildPopupOption);
}

}  // namespace content
