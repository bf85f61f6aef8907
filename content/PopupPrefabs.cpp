#include "content/ToolkitContent.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup_Msg.h"
#include "game/shell/ButtonBlock.h"
#include "game/shell/PopupType.h"

namespace content {

namespace {

using namespace engine;

// A pill button of the interface atlas with a dark label; returns the label.
Text* PillButton(const char* name, Transform* parent, const char* sprite, Vector2 position, Popup_Msg* popup,
                 void (Popup_Msg::*handler)()) {
    Image* img = ui::Picture(name, parent, ui::Sprite("Atlas_Main", sprite), position, {340.f, 136.f});
    ui::OnClick(img->gameObject(), popup, handler);
    return ui::Label("Label", img->transform(), {300.f, 100.f}, {0.f, 5.f}, 50, ui::kInk);
}

GameObject* BuildPopupMsg() {
    RectTransform* root = RectTransform::CreateObject("Popup_Msg");
    auto* popup = root->gameObject()->AddComponent<Popup_Msg>();
    UIPopup::setUp_CanvasFullScreen(root);

    // The dim swallows every touch aimed at the screen behind.
    RectTransform* dim = ui::Stretch("Dim", root->transform());
    auto* dimImg = dim->gameObject()->AddComponent<Image>();
    dimImg->SetColor(Color(ui::kInk.r, ui::kInk.g, ui::kInk.b, 0.62f));
    dim->gameObject()->AddComponent<ButtonBlock>();

    Image* panel = ui::Picture("Panel", root->transform(), ui::Sprite("Atlas_Main", "bg_01"), {0.f, 40.f},
                               {840.f, 540.f});
    Transform* p = panel->transform();
    // The hero's badge sits on the panel's top edge as its heading.
    ui::Picture("Badge", p, ui::Sprite("Atlas_Main", "icon_skin_normal"), {0.f, 250.f}, {170.f, 170.f});

    Text* msg = ui::Label("Message", p, {740.f, 220.f}, {0.f, 40.f}, 58, ui::kInk);
    msg->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    msg->SetLineSpacing(1.1f);
    popup->m_txtMsg = msg;

    const Vector2 one{0.f, -150.f};
    const Vector2 left{-185.f, -150.f};
    const Vector2 right{185.f, -150.f};
    auto layout = [&](const char* name) {
        RectTransform* rt = ui::Stretch(name, p);
        popup->m_goType.push_back(rt->gameObject());
        return rt->transform();
    };

    Transform* okOnly = layout("Btn_One_Ok");
    popup->m_txtOk.push_back(PillButton("Ok", okOnly, "button_green", one, popup, &Popup_Msg::Event_Ok));

    Transform* closeOnly = layout("Btn_One_Close");
    popup->m_txtClose = PillButton("Close", closeOnly, "button_blue", one, popup, &Popup_Msg::Event_Close);

    Transform* okCancel = layout("Btn_Two_Ok_Cancel");
    popup->m_txtCancel = PillButton("Cancel", okCancel, "button_blue", left, popup, &Popup_Msg::Event_Close);
    popup->m_txtOk.push_back(PillButton("Ok", okCancel, "button_green", right, popup, &Popup_Msg::Event_Ok));

    Transform* rateUs = layout("RateUs");
    popup->m_txtRefu = PillButton("Later", rateUs, "button_blue", left, popup, &Popup_Msg::Event_Close);
    popup->m_txtComment = PillButton("Comment", rateUs, "button_5", right, popup, &Popup_Msg::Event_Comment);

    for (const auto& go : popup->m_goType)
        go->SetActive(false);
    // Hidden until the manager shows it.
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace

void RegisterPopupPrefabs() {
    Prefabs::Register(std::string(*PathAttribute::GetPath(PopupType::Msg)), BuildPopupMsg);
}

}  // namespace content
