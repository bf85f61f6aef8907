#include "game/screens/UiDragZoom.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UiZoom.h"
#include "game/toolkit/InputMgr.h"

void UiDragZoom::setUp(engine::Camera* cam) {
    m_cam = cam;
    if (engine::Transform* target = m_trnDragTarget.get()) {
        target->SetLocalScale(engine::Vector3::one());
        target->SetLocalPosition(engine::Vector3::zero());
        if (m_eUiType == UItype::Canvas)
            if (auto* rt = target->gameObject()->GetComponent<engine::RectTransform>())
                m_rectTargetSize = rt->rect();
    }
    // setInit ends by unsubscribing, so it has to come before subscribe(true); the other way round
    // the picture would not react.
    setInit();
    subscribe(true);
}

void UiDragZoom::setInit() {
    m_bIsDrag = false;
    m_bIsMultiTouch = false;
    m_bIsTopLineOut = false;
    m_bIsBottomLineOut = false;
    m_v3TouchPos = engine::Vector3::zero();
    subscribe(false);
}

void UiDragZoom::subscribe(bool bIsOn) {
    m_bIsListening = bIsOn;
    // Dropping the connections ends every subscription, and a second set-up
    // never listens twice.
    m_listConnection.clear();
    if (!bIsOn)
        return;
    InputMgr* input = InputMgr::Instance();
    m_listConnection.push_back(input->OnPinch.Connect(this, &UiDragZoom::OnPinch));
    m_listConnection.push_back(input->OnPressedMulti.Connect(this, &UiDragZoom::OnPressedMulti));
    m_listConnection.push_back(input->OnRelease.Connect(this, &UiDragZoom::OnRelease));
    m_listConnection.push_back(input->OnPressed.Connect(this, &UiDragZoom::OnPressed));
    m_listConnection.push_back(input->OnPressedHold.Connect(this, &UiDragZoom::OnPressedHold));
    m_listConnection.push_back(input->OnZoomAt.Connect(this, &UiDragZoom::OnZoomAt));
}

void UiDragZoom::OnDestroy() {
    m_bIsListening = false;
    m_listConnection.clear();
}

void UiDragZoom::OnPressed() {
    m_v3TouchPos = InputMgr::Instance()->getPointPos(0);
}

void UiDragZoom::OnRelease() {
    m_bIsMultiTouch = false;
}

engine::Vector3 UiDragZoom::toParentSpace(engine::Vector3 v3Screen) const {
    const engine::Transform* target = m_trnDragTarget.get();
    const engine::Transform* parent = target ? target->parent() : nullptr;
    const engine::Vector2 ui = InputMgr::getScreenPosToUguiPos({v3Screen.x, v3Screen.y});
    if (!parent)
        return {ui.x, ui.y, 0.f};
    // The interface canvas spans the screen, so its units match ui's; the
    // parent's own place and scale on the canvas are taken off.
    const engine::Vector3 world = parent->root()->TransformPoint({ui.x, ui.y, 0.f});
    return parent->InverseTransformPoint(world);
}

// A line that is not set counts as 0, the origin of the shared parent space.
float UiDragZoom::lineX(const engine::Ref<engine::RectTransform>& line) const {
    return line ? line->transform()->localPosition().x : 0.f;
}

float UiDragZoom::lineY(const engine::Ref<engine::RectTransform>& line) const {
    return line ? line->transform()->localPosition().y : 0.f;
}

void UiDragZoom::processPinch(float fValue) {
    engine::Transform* target = m_trnDragTarget.get();
    if (!target)
        return;
    const float step = UiZoom::getZoomStep(fValue, m_fZoomSpeed);
    engine::Vector3 p = target->localPosition();
    const engine::Vector3 scale = target->localScale();
    const float s = scale.x;
    // Zooming out draws the picture back toward the centre, the faster the
    // nearer it is to its smallest size, so it never ends up off-centre at 1.
    if (fValue > 0.f && s > m_fScale_Min) {
        // The pull takes one n-th of the offset. With a smallest scale of 1 and a step of 0.05,
        // scale 2 gives n = 5 and x 100 becomes 80; scale 1.5 gives 2 and x becomes 50. At n = 1
        // the whole offset goes, and below that nothing moves, which also avoids dividing by zero.
        const int n = static_cast<int>(step * 100.f * (s - m_fScale_Min));
        if (n >= 1) {
            p = p - engine::Vector3(p.x / static_cast<float>(n), p.y / static_cast<float>(n), 0.f);
            target->SetLocalPosition(p);
        }
    }
    const engine::Rect& r = m_rectTargetSize;
    m_bIsTopLineOut = lineY(m_rectTrnTop) < p.y + r.yMax() * s;
    m_bIsBottomLineOut = p.y + r.yMin() * s < lineY(m_rectTrnBottom);

    const float next = engine::Mathf::Clamp(s - step, m_fScale_Min, m_fScale_Max);
    target->SetLocalScale({next, next, scale.z});
    m_bIsDrag = next > 1.f;
}

// Returns the x nearest to a that leaves no gap at either side line. With a rectangle from -540 to
// 540, lines at the same places and scale 2, a may run from -540 to 540, so 600 becomes 540. The
// left formula relies on xMin and the left line being zero or negative. For a picture narrower
// than the span, the right line has the last word.
float UiDragZoom::clampHorizontal(float a, float s) const {
    const engine::Rect& r = m_rectTargetSize;
    const float left = lineX(m_rectTrnLeft);
    const float right = lineX(m_rectTrnRight);
    if (a + r.xMin() * s > left)
        a = std::fabs(r.xMin()) * s - std::fabs(left);
    if (a + r.xMax() * s < right)
        a = right - r.xMax() * s;
    return a;
}

void UiDragZoom::processPressedHold() {
    if (!m_bIsDrag || m_bIsMultiTouch)
        return;
    engine::Transform* target = m_trnDragTarget.get();
    if (!target)
        return;
    const engine::Vector3 pointer = InputMgr::Instance()->getPointPos(0);
    const engine::Vector3 d = m_v3TouchPos - pointer;
    if (d.magnitude() <= m_fIgnoreDist)
        return;
    const engine::Vector3 cur = target->localPosition();
    // The finger's movement in the picture's own units, so that a drag speed
    // of 1 keeps the picture under the finger whatever the screen's size.
    const engine::Vector3 moved = toParentSpace(m_v3TouchPos) - toParentSpace(pointer);
    const engine::Vector3 proposed = cur - engine::Vector3(moved.x, moved.y, 0.f) * m_fDragSpeed;
    const float s = target->localScale().x;
    const float a = clampHorizontal(proposed.x, s);

    const engine::Rect& r = m_rectTargetSize;
    float b = proposed.y;
    m_bIsTopLineOut = b + r.yMax() * s >= lineY(m_rectTrnTop);
    m_bIsBottomLineOut = b + r.yMin() * s <= lineY(m_rectTrnBottom);
    // With a gap on one side only, the picture may move toward closing it and
    // not away from it.
    if (m_bIsTopLineOut && !m_bIsBottomLineOut) {
        if (b > cur.y)
            b = cur.y;
    } else if (m_bIsBottomLineOut && !m_bIsTopLineOut) {
        if (b < cur.y)
            b = cur.y;
    }
    target->SetLocalPosition({a, b, proposed.z});
    m_v3TouchPos = pointer;
}

void UiDragZoom::OnZoomAt(float fValue, engine::Vector3 v3Pointer) {
    engine::Transform* target = m_trnDragTarget.get();
    if (!target)
        return;
    const float before = target->localScale().x;
    const float after =
        engine::Mathf::Clamp(before - UiZoom::getZoomStep(fValue, m_fZoomSpeed), m_fScale_Min, m_fScale_Max);
    if (after == before)
        return;
    // The pointer in the picture's parent space: the picture point under it
    // keeps its place, p' = f + (p - f) · s' / s.
    const engine::Vector3 p = target->localPosition();
    engine::Vector3 focus = target->parent() ? toParentSpace(v3Pointer) : p;
    const float k = after / before;
    engine::Vector3 next(focus.x + (p.x - focus.x) * k, focus.y + (p.y - focus.y) * k, p.z);
    if (after <= m_fScale_Min) {
        next = {0.f, 0.f, p.z};
    } else {
        next.x = clampHorizontal(next.x, after);
        // Vertically the picture stays between the lines when it is taller than
        // their span, and centred on them when it is not.
        const engine::Rect& r = m_rectTargetSize;
        const float top = lineY(m_rectTrnTop), bottom = lineY(m_rectTrnBottom);
        if ((r.yMax() - r.yMin()) * after >= top - bottom) {
            if (next.y + r.yMax() * after < top)
                next.y = top - r.yMax() * after;
            if (next.y + r.yMin() * after > bottom)
                next.y = bottom - r.yMin() * after;
        } else {
            next.y = (top + bottom) * 0.5f - (r.yMax() + r.yMin()) * 0.5f * after;
        }
    }
    target->SetLocalScale({after, after, target->localScale().z});
    target->SetLocalPosition(next);
    m_bIsDrag = after > 1.f;
}
