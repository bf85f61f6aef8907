#include "game/toolkit/InputMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace {

bool hasTouch(int nIndex) {
    return nIndex >= 0 && nIndex < engine::Input::touchCount();
}

engine::TouchPhase phaseOf(int nIndex) {
    return engine::Input::GetTouch(nIndex).phase;
}

}  // namespace

bool InputMgr::IsPressed(int nIndex) const {
    return hasTouch(nIndex) && phaseOf(nIndex) == engine::TouchPhase::Began;
}

bool InputMgr::IsPressedHold(int nIndex) const {
    if (!hasTouch(nIndex))
        return false;
    const engine::TouchPhase phase = phaseOf(nIndex);
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved ||
           phase == engine::TouchPhase::Stationary;
}

bool InputMgr::IsReleased(int nIndex) const {
    if (!hasTouch(nIndex))
        return false;
    const engine::TouchPhase phase = phaseOf(nIndex);
    return phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
}

bool InputMgr::IsPressedMulti() const {
    return engine::Input::touchCount() == 2 && phaseOf(1) == engine::TouchPhase::Began;
}

bool InputMgr::IsTouchCount(int nCount) const {
    return engine::Input::touchCount() == nCount;
}

engine::Vector3 InputMgr::getPointPos(int nIndex) const {
    if (!hasTouch(nIndex))
        return engine::Vector3::zero();
    const engine::Vector2 p = engine::Input::GetTouch(nIndex).position;
    return {p.x, p.y, 0.f};
}

engine::Vector2 InputMgr::getScreenPosToUguiPos(engine::Vector2 v2Pos) {
    // The interface fits its whole reference in the screen (the canvas
    // scaler) and grows from the middle the other way, so one scale serves
    // both axes and the point is taken from the screen's centre.
    const float fHeight = static_cast<float>(engine::Screen::height());
    const float fWidth = static_cast<float>(engine::Screen::width());
    const float fit = std::min(fWidth / kUiWidth, fHeight / kUiHeight);
    const float s = fit > 0.f ? 1.f / fit : 1.f;
    return {(v2Pos.x - fWidth * 0.5f) * s, (v2Pos.y - fHeight * 0.5f) * s};
}

bool InputMgr::IsPressedPosCheck(int nIndex, float fCenterX, float fCenterY, float fHalfWidth,
                                 float fHalfHeight) const {
    if (!hasTouch(nIndex))
        return false;
    const engine::Vector3 p = getPointPos(nIndex);
    const engine::Vector2 ui = getScreenPosToUguiPos({p.x, p.y});
    return ui.x > fCenterX - fHalfWidth && ui.x < fCenterX + fHalfWidth && ui.y > fCenterY - fHalfHeight &&
           ui.y < fCenterY + fHalfHeight;
}

void InputMgr::Update() {
    if (IsPressed(0))
        OnPressed.Invoke();
    if (IsPressedHold(0))
        OnPressedHold.Invoke();
    if (IsReleased(0))
        OnRelease.Invoke();
    // A second finger lifted lets go just as the first does (a pinch ends).
    if (IsReleased(1))
        OnRelease.Invoke();
    if (IsPressedMulti())
        OnPressedMulti.Invoke();

    if (IsTouchCount(2)) {
        const engine::Touch t0 = engine::Input::GetTouch(0);
        const engine::Touch t1 = engine::Input::GetTouch(1);
        const engine::Vector2 last0 = t0.position - t0.deltaPosition;
        const engine::Vector2 last1 = t1.position - t1.deltaPosition;
        OnPinch.Invoke((last0 - last1).magnitude() - (t0.position - t1.position).magnitude());
    }

    // Turning the wheel away zooms in, as spreading two fingers does (a negative pinch).
    if (const float notches = engine::Input::mouseScrollDelta(); notches != 0.f && !OnZoomAt.Empty()) {
        const engine::Vector2 at = engine::Input::scrollPosition();
        const int steps = std::max(1, static_cast<int>(std::lround(std::fabs(notches) * kWheelSteps)));
        for (int i = 0; i < steps; ++i)
            OnZoomAt.Invoke(notches > 0.f ? -1.f : 1.f, {at.x, at.y, 0.f});
    }

    if (engine::Input::GetMouseButton(0) && !OnPanning.Empty()) {
        // Straight after a time with no finger down there is no last place, so
        // the first frame of a pan takes the current one and reports nothing.
        if (m_v3LastPos == engine::Vector3::zero())
            m_v3LastPos = getPointPos(0);
        const engine::Vector3 d = m_v3LastPos - getPointPos(0);
        if (d.x != 0.f || d.y != 0.f)
            OnPanning.Invoke({d.x, d.y});
    }
    m_v3LastPos = getPointPos(0);
}
