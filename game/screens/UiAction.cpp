/*
 * Measures whether a target reaches past the screen. setTargetSize fills the rectangle that
 * setCheckScreenOut combines with the target's position and scale, so it has to run first, and the
 * flags hold until the next check.
 */
#include "game/screens/UiAction.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

void UiAction::setEnable(bool bIsEnable) {
    SetEnabled(bIsEnable);
}

void UiAction::setTargetSize() {
    if (m_eUiType != UItype::Canvas)
        return;
    if (auto* rt = gameObject()->GetComponent<engine::RectTransform>())
        m_rectTargetSize = rt->rect();
}

void UiAction::setCheckScreenOut() {
    engine::Transform* target = m_trnTarget.get();
    if (!target)
        return;
    const float halfW = static_cast<float>(engine::Screen::width()) * 0.5f;
    const float halfH = static_cast<float>(engine::Screen::height()) * 0.5f;
    const engine::Vector3 p = target->localPosition();
    const engine::Vector3 s = target->localScale();
    const engine::Rect& r = m_rectTargetSize;
    // Positions count from the screen's centre. On a screen 1080 wide, a target at x 400 with a
    // rectangle from -300 to 300 and scale 2 spans -200 to 1000, so only the right side is out.
    m_bIsScreenOut_Left = p.x + r.xMin() * s.x < -halfW;
    m_bIsScreenOut_Right = p.x + r.xMax() * s.x > halfW;
    m_bIsScreenOut_Top = p.y + r.yMax() * s.y > halfH;
    m_bIsScreenOut_Bottom = p.y + r.yMin() * s.y < -halfH;
    m_bIsScreenOut =
        m_bIsScreenOut_Left || m_bIsScreenOut_Right || m_bIsScreenOut_Top || m_bIsScreenOut_Bottom;
    engine::Debug::Log("a : {}", m_bIsScreenOut_Top ? "True" : "False");
}
