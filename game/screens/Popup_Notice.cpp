/*
 * Lays out a tall notice picture to the full width of its area and lets the player switch the
 * notice off. setPlay checks the wiring, hides the content, fills the words and the check mark,
 * then goes straight on to cbCheckSuccess, which sizes the picture and shows the content. The
 * check mark follows the flag kept in Account.
 */
#include "game/screens/Popup_Notice.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/profile/Account.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

// A key missing from the table is shown as it is; an absent text is skipped.
void setLabel(engine::Text* txt, const char* key) {
    if (txt)
        txt->SetText(TableData::getStringData(key).value_or(key));
}

}  // namespace

void Popup_Notice::setPlay() {
    // The popup's wiring, checked where it is first used.
    if (!RequireReferences({ENGINE_REF(m_goRoot), ENGINE_REF(m_rectTrnRoot), ENGINE_REF(m_scrollRect),
                            ENGINE_REF(m_img), ENGINE_REF(m_goOneDayDisbleCheck),
                            ENGINE_REF(m_txtOneDayDisable)}))
        return;
    m_goRoot->SetActive(false);
    setLabel(m_txtOneDayDisable.get(), "Msg_OneDayDisable");
    setLabel(m_txtTitle.get(), "Wrd_Notice");
    setLabel(m_txtClose.get(), "Wrd_Close");
    setLabel(m_txtNew.get(), "Wrd_New");
    m_goOneDayDisbleCheck->SetActive(Account::Instance()->IsNoticeDisable());
    // The picture is the popup's own: nothing to fetch, it is ready at once.
    cbCheckSuccess();
}

void Popup_Notice::cbCheckSuccess() {
    {
        // The native size has to be read here, before SetSizeDelta below replaces it, since the
        // proportions come from it.
        m_img->SetNativeSize();
        engine::RectTransform* rt = m_img->rectTransform();
        const engine::Vector2 native = rt->sizeDelta();
        rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
        rt->SetPivot({0.f, 1.f});
        rt->SetAnchoredPosition({0.f, 0.f});
        const float width = m_rectTrnRoot->rect().width;
        // Fills the width and keeps the picture's proportions; a picture
        // without a size keeps none rather than dividing by zero.
        const float height = native.x > 0.f ? width / native.x * native.y : 0.f;
        rt->SetSizeDelta({width, height});
        if (engine::RectTransform* content = m_scrollRect->content())
            content->SetSizeDelta({0.f, height});
        // Comes after the content's new height, because a normalised position is relative to that
        // height.
        m_scrollRect->SetVerticalNormalizedPosition(1.f);
    }
    m_goRoot->SetActive(true);
}

void Popup_Notice::cbCheckFailed() {
    ClosePopup(false);
}

void Popup_Notice::Event_OneDayDisable() {
    Account* account = Account::Instance();
    account->setNoticeDisable_Save(!account->IsNoticeDisable());
    // Read back from the account rather than assumed, so the mark shows what is stored.
    m_goOneDayDisbleCheck->SetActive(account->IsNoticeDisable());
}

void Popup_Notice::Event_Close() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
    ClosePopup(false);
}

void Popup_Notice::Envet_GoHomepage() {}

void Popup_Notice::OnExit() {
    UIPopup::OnExit();
    // Leaves the content hidden, so that the next showing starts without the old layout.
    m_goRoot->SetActive(false);
}
