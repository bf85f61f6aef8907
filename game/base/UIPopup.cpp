/*
 * Shows a popup in front of its siblings, stretched over its parent, and leaves closing to
 * UIPopupMgr. The manager is told the kind stored by setInit, so that runs before ClosePopup.
 */
#include "game/base/UIPopup.h"

#include "engine/ui/RectTransform.h"
#include "game/base/UIPopupMgr.h"

void UIPopup::OnExit() {
    m_bIsEnable = false;
}

engine::RectTransform* UIPopup::rectTrn() {
    if (!m_rectTrn)
        m_rectTrn = GetComponent<engine::RectTransform>();
    return m_rectTrn.get();
}

void UIPopup::setInit(PopupType eType) {
    transform()->SetAsLastSibling();
    if (engine::RectTransform* rect = rectTrn())
        setUp_CanvasFullScreen(rect);
    m_ePopupType = eType;
    m_bIsEnable = true;
    gameObject()->SetActive(true);
}

void UIPopup::ClosePopup(bool bIsDestroy) {
    UIPopupMgr::Instance()->ClosePopup(m_ePopupType, bIsDestroy);
}

void UIPopup::setUp_CanvasFullScreen(engine::RectTransform* rect) {
    if (!rect)
        return;
    // Anchors at the parent's opposite corners with zero offsets keep the edges on the parent's.
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({0.f, 0.f});
    rect->SetOffsetMax({0.f, 0.f});
}
