#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/base/UIPopup.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UiText;

// The gallery's offer of one random missing piece of the tapped picture, for
// gold (dearer with every piece held) or for one piece coin. A button that
// the account cannot pay for is covered, not hidden.
class Popup_UsePiece : public UIPopup {
public:
    Popup_UsePiece() = default;
    Popup_UsePiece(const Popup_UsePiece& other) = default;

    // The piece-coin price.
    static constexpr int Use_Piece = 1;

    engine::Ref<engine::Text> m_txtCaption;
    engine::Ref<engine::GameObject> m_goBlock_GoldBtn;
    engine::Ref<UiText> m_scrGold;
    engine::Ref<engine::GameObject> m_goBlock_PieceBtn;
    engine::Ref<UiText> m_scrPiece;
    // The gold price of this offer.
    int m_nGold = 0;
    // True once paid; false from the close button. The back key tells nothing.
    engine::Delegate<void(bool)> m_cbResult;

    void setPlay(engine::Delegate<void(bool)> cbResult);
    void Event_UseGold();
    void Event_UsePiece();
    void Event_Close();
    void Awake() override;
    void OnExit() override;

private:
    void answer(bool bIsPaid);
};
