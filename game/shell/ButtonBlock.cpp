#include "game/shell/ButtonBlock.h"

void ButtonBlock::Event_Click() {
    if (m_cbTouch)
        m_cbTouch();
}

void ButtonBlock::OnPointerClick(const engine::PointerEventData& e) {
    // Asked before the base runs its listeners, which may switch this button off.
    const bool usable = IsInteractable();
    Button::OnPointerClick(e);
    if (usable)
        Event_Click();
}
