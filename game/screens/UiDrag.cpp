/*
 * Drags a target by listening to the input manager between switching on and off. OnPressed records
 * the finger's position, and OnPressedHold moves the target by the difference and records it anew.
 */
#include "game/screens/UiDrag.h"

#include "engine/core/Transform.h"
#include "game/toolkit/InputMgr.h"

void UiDrag::setEnable(bool bIsEnable) {
    UiAction::setEnable(bIsEnable);
    // Ended first: a second switch-on listens once.
    m_listConnection.clear();
    if (bIsEnable) {
        InputMgr* input = InputMgr::Instance();
        m_listConnection.push_back(input->OnPressed.Connect(this, &UiDrag::OnPressed));
        m_listConnection.push_back(input->OnPressedHold.Connect(this, &UiDrag::OnPressedHold));
        m_v3BasePos = m_trnTarget ? m_trnTarget->localPosition() : engine::Vector3::zero();
        setTargetSize();
        return;
    }
    // A zero base means there is nothing to restore, as when setUp switches off a drag that was
    // not yet on.
    if (m_v3BasePos != engine::Vector3::zero() && m_trnTarget)
        m_trnTarget->SetLocalPosition(m_v3BasePos);
    m_v3BasePos = engine::Vector3::zero();
}

void UiDrag::OnPressed() {
    m_v3TouchPos = InputMgr::Instance()->getPointPos(0);
}

void UiDrag::OnPressedHold() {
    engine::Transform* target = m_trnTarget.get();
    if (!target)
        return;
    const engine::Vector3 p = InputMgr::Instance()->getPointPos(0);
    const engine::Vector3 d = m_v3TouchPos - p;
    // The touch point stays put here, so slow movement adds up until it counts.
    if (d.magnitude() <= m_fIgnoreDist)
        return;
    target->SetLocalPosition(target->localPosition() - d * m_fActionSpeed);
    m_v3TouchPos = p;
}
