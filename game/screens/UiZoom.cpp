/*
 * Turns each pinch event into one fixed step of the target's scale, however far the fingers moved.
 * setEnable connects the handlers, then OnPinch works out a clamped scale, writes it to the target
 * and calls setCheckScreenOut afterwards.
 */
#include "game/screens/UiZoom.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "game/toolkit/InputMgr.h"

float UiZoom::getZoomStep(float fValue, float k) {
    if (fValue >= 1.f)
        return k;
    if (fValue <= -1.f)
        return -k;
    return 0.f;
}

float UiZoom::getZoomScale(float fScale, float fValue, float k, float fMin, float fMax) {
    // With a step of 0.1 and a range of 1 to 2, a value of 5 at scale 1.05 gives 0.95, which is
    // clamped to 1.
    return engine::Mathf::Clamp(fScale - getZoomStep(fValue, k), fMin, fMax);
}

void UiZoom::setEnable(bool bIsEnable) {
    UiAction::setEnable(bIsEnable);
    // Emptied on both paths, so a repeated enable holds one pair of connections rather than two.
    m_listConnection.clear();
    if (bIsEnable) {
        InputMgr* input = InputMgr::Instance();
        m_listConnection.push_back(input->OnPinch.Connect(this, &UiZoom::OnPinch));
        m_listConnection.push_back(input->OnPressedMulti.Connect(this, &UiZoom::OnPressedMulti));
        setTargetSize();
    }
}

void UiZoom::OnPinch(float fValue) {
    engine::Transform* target = m_trnTarget.get();
    if (!target)
        return;
    const engine::Vector3 s = target->localScale();
    const float scale = getZoomScale(s.x, fValue, m_fActionSpeed, m_fScale_Min, m_fScale_Max);
    target->SetLocalScale({scale, scale, s.z});
    setCheckScreenOut();
}

void UiZoom::OnPressedMulti() {
    engine::Debug::Log("멀티 터치");
}
