/*
 * Shows a localised message with one button layout and reports how the player left it. The setPlay
 * overloads meet in show, which stores the kind and the callbacks before the texts are filled. OK
 * and close buttons go through answer, which runs the yes-or-no callback and then closes the
 * popup; the plain callback waits for OnExit. A count of showings lets answer notice that its
 * callback has already put up another message.
 */
#include "game/screens/Popup_Msg.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

void Popup_Msg::setPlay(std::string_view strKey, ED::PopupMsgType eType) {
    show(strKey, eType, nullptr, nullptr);
}

void Popup_Msg::setPlay(std::string_view strKey, ED::PopupMsgType eType, engine::Delegate<void()> cbResult) {
    show(strKey, eType, std::move(cbResult), nullptr);
}

void Popup_Msg::setPlay(std::string_view strKey, ED::PopupMsgType eType,
                        engine::Delegate<void(bool)> cbResultValue) {
    show(strKey, eType, nullptr, std::move(cbResultValue));
}

void Popup_Msg::show(std::string_view strKey, ED::PopupMsgType eType, engine::Delegate<void()> cbResult,
                     engine::Delegate<void(bool)> cbResultValue) {
    ++m_nShowCount;
    m_eType = eType;
    m_cbResult = std::move(cbResult);
    m_cbResultValue = std::move(cbResultValue);
    setUp_Play(strKey, eType);
}

void Popup_Msg::setLabel(engine::Text* txt, std::string_view strKey) {
    if (!txt)
        return;
    // A key missing from the table shows the key itself, which is easy to spot.
    txt->SetText(TableData::getStringData(strKey).value_or(std::string(strKey)));
}

void Popup_Msg::setFitMessage() {
    if (engine::Text* txt = m_txtMsg.get())
        txt->SetBestFit(true, kMinMsgFontSize);
}

void Popup_Msg::setUp_Play(std::string_view strKey, ED::PopupMsgType eType) {
    setLabel(m_txtMsg.get(), strKey);
    setFitMessage();
    for (size_t i = 0; i < m_goType.size(); ++i) {
        if (m_goType[i])
            m_goType[i]->SetActive(i == static_cast<size_t>(eType));
    }
    // Every layout carries "OK" somewhere; the others add their own word.
    for (const auto& txt : m_txtOk)
        setLabel(txt.get(), "Wrd_Ok");
    switch (m_eType) {
        case ED::PopupMsgType::Btn_One_Ok:
            break;
        case ED::PopupMsgType::Btn_One_Close:
            setLabel(m_txtClose.get(), "Wrd_Close");
            break;
        case ED::PopupMsgType::Btn_Two_Ok_Cancel:
            setLabel(m_txtCancel.get(), "Wrd_Cancel");
            break;
        case ED::PopupMsgType::RateUs:
            setLabel(m_txtRefu.get(), "Later");
            setLabel(m_txtComment.get(), "Comment");
            break;
    }
}

void Popup_Msg::playClick() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
}

void Popup_Msg::answer(bool bIsOk) {
    // The answer may show the next message in this same popup; that one stays.
    const int shown = m_nShowCount;
    // The callback is taken out of its member before it runs, so it runs once at most, and one
    // stored by a nested setPlay is left in place. Example: the count is 3, the callback shows a
    // new message here, the count becomes 4 and the popup stays open.
    if (auto cb = std::exchange(m_cbResultValue, nullptr))
        cb(bIsOk);
    if (m_nShowCount == shown)
        ClosePopup(false);
}

void Popup_Msg::Event_Ok() {
    playClick();
    answer(true);
}

void Popup_Msg::Event_Close() {
    playClick();
    answer(false);
}

// Gives no yes or no: the callback that takes a bool is not run on this path.
void Popup_Msg::Event_Comment() {
    playClick();
    ClosePopup(false);
    GLOBAL::setPlay_Store();
}

void Popup_Msg::Awake() {
    // Each list is folded into one flag, because an empty list or a single empty entry counts as
    // missing.
    bool layouts = !m_goType.empty();
    for (const auto& go : m_goType)
        layouts = layouts && static_cast<bool>(go);
    bool okLabels = !m_txtOk.empty();
    for (const auto& txt : m_txtOk)
        okLabels = okLabels && static_cast<bool>(txt);
    RequireReferences({ENGINE_REF(layouts), ENGINE_REF(m_txtMsg), ENGINE_REF(okLabels),
                       ENGINE_REF(m_txtClose), ENGINE_REF(m_txtCancel), ENGINE_REF(m_txtRefu),
                       ENGINE_REF(m_txtComment)});
}

void Popup_Msg::OnExit() {
    UIPopup::OnExit();
    // Both members are emptied before the call, so a callback that shows this popup again can
    // store new ones without losing them here.
    auto cb = std::exchange(m_cbResult, nullptr);
    m_cbResultValue = nullptr;
    if (cb)
        cb();
}
