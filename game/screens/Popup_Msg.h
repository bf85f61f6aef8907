#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/base/ED.h"
#include "game/base/UIPopup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The message box: a localised text and one of four button layouts (OK; a
// close button; OK and cancel; the rate-us pair), answering through a
// callback. Each showing replaces the layout and callbacks of the last one.
class Popup_Msg : public UIPopup {
public:
    // A message never shrinks below this size; it is clipped instead.
    static constexpr int kMinMsgFontSize = 30;

    Popup_Msg() = default;
    Popup_Msg(const Popup_Msg& other) = default;

    // One button layout per ED::PopupMsgType, by its value.
    std::vector<engine::Ref<engine::GameObject>> m_goType;
    engine::Ref<engine::Text> m_txtMsg;
    // Every OK label, one per layout that has an OK button.
    std::vector<engine::Ref<engine::Text>> m_txtOk;
    engine::Ref<engine::Text> m_txtClose;
    engine::Ref<engine::Text> m_txtCancel;
    engine::Ref<engine::Text> m_txtRefu;
    engine::Ref<engine::Text> m_txtComment;
    ED::PopupMsgType m_eType = ED::PopupMsgType::Btn_One_Ok;
    // The answer: true for OK; false for close, cancel or refuse.
    engine::Delegate<void(bool)> m_cbResultValue;
    // Runs whenever the popup closes, whatever the answer (the back key too).
    engine::Delegate<void()> m_cbResult;

    void setPlay(std::string_view strKey, ED::PopupMsgType eType);
    void setPlay(std::string_view strKey, ED::PopupMsgType eType, engine::Delegate<void()> cbResult);
    void setPlay(std::string_view strKey, ED::PopupMsgType eType, engine::Delegate<void(bool)> cbResultValue);
    // Fills the text and the labels and shows the layout of eType only.
    void setUp_Play(std::string_view strKey, ED::PopupMsgType eType);

    void Event_Ok();
    // The close, cancel and refuse buttons.
    void Event_Close();
    // The review button of the rate-us layout: closes, then opens the store page.
    void Event_Comment();

    void Awake() override;
    void OnExit() override;

private:
    // Every showing: the kind, the one callback it answers (or none), the texts.
    void show(std::string_view strKey, ED::PopupMsgType eType, engine::Delegate<void()> cbResult,
              engine::Delegate<void(bool)> cbResultValue);
    static void setLabel(engine::Text* txt, std::string_view strKey);
    // A message taller than its box (a long line in a wide script wraps once
    // more) is drawn smaller until it fits, so it never runs into the buttons;
    // the text's best fit does it, from the layout's size for every message.
    void setFitMessage();
    static void playClick();
    void answer(bool bIsOk);

    int m_nShowCount = 0;
};
