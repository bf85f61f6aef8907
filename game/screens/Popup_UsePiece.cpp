#include "game/screens/Popup_UsePiece.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/profile/Account.h"
#include "game/screens/UiText.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

void PlayClick() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
}

}  // namespace

void Popup_UsePiece::setPlay(engine::Delegate<void(bool)> cbResult) {
    m_cbResult = std::move(cbResult);
    if (engine::Text* caption = m_txtCaption.get())
        caption->SetText(TableData::getStringData("Msg_Use_Puzzle").value_or(""));
    const Account* account = Account::Instance();
    m_nGold = account->Use_Gold();
    if (UiText* gold = m_scrGold.get())
        gold->setText(m_nGold);
    if (UiText* piece = m_scrPiece.get())
        piece->setText(Use_Piece);
    if (engine::GameObject* cover = m_goBlock_GoldBtn.get())
        cover->SetActive(account->m_nGold < m_nGold);
    if (engine::GameObject* cover = m_goBlock_PieceBtn.get())
        cover->SetActive(account->m_nPCoin <= 0);
}

void Popup_UsePiece::answer(bool bIsPaid) {
    // Taken out first: one answer per showing, whatever the callback does.
    engine::Delegate<void(bool)> cb = std::move(m_cbResult);
    m_cbResult = nullptr;
    if (cb)
        cb(bIsPaid);
}

void Popup_UsePiece::Event_UseGold() {
    PlayClick();
    // The cover keeps this button from a player who cannot pay; a press that
    // slips past it (a double tap) must not buy on credit.
    if (!Account::Instance()->setPayPiece(Account::PiecePayment::Gold, m_nGold))
        return;
    answer(true);
    ClosePopup(false);
}

void Popup_UsePiece::Event_UsePiece() {
    PlayClick();
    if (!Account::Instance()->setPayPiece(Account::PiecePayment::PCoin, Use_Piece))
        return;
    answer(true);
    ClosePopup(false);
}

void Popup_UsePiece::Event_Close() {
    answer(false);
    ClosePopup(false);
}

void Popup_UsePiece::Awake() {
    RequireReferences({ENGINE_REF(m_txtCaption), ENGINE_REF(m_goBlock_GoldBtn), ENGINE_REF(m_scrGold),
                       ENGINE_REF(m_goBlock_PieceBtn), ENGINE_REF(m_scrPiece)});
}

void Popup_UsePiece::OnExit() {
    PlayClick();
    UIPopup::OnExit();
    // Closed by the back key: no answer, and none left for a later close.
    m_cbResult = nullptr;
}
