/*
 * Moves the content's anchored y from two sides: the drag handlers place it under the finger, and
 * LateUpdate carries it on by glide or spring when no drag is on. CalculateOffset tells both how
 * far a position lies outside the ends, from extents measured in the viewport's space. m_dragging
 * keeps the two apart, and m_velocity, measured in LateUpdate during a drag, is what the glide
 * starts from after OnEndDrag.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far a content pulled `overStretching` past its end shows it: less and
// less the further it is pulled, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f)
        return 0.f;
    // The fraction grows from 0 towards 1 with the pull: in a view 100 high, a pull of 100 shows
    // as (1 - 1 / 1.55) * 100, about 35.5. The sign is put back last, since the fraction uses the
    // absolute pull.
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           Mathf::Sign(overStretching);
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : 0.f;
    }
    return out;
}

}  // namespace

// Takes the settings and leaves velocity, drag and previous position at their defaults, so a copy
// made in mid-glide starts at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      IDragHandler(other),
      m_content(other.m_content),
      m_viewport(other.m_viewport),
      m_movementType(other.m_movementType),
      m_elasticity(other.m_elasticity),
      m_inertia(other.m_inertia),
      m_decelerationRate(other.m_decelerationRate) {}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.get())
        return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Extent ScrollRect::ViewExtent() const {
    RectTransform* v = viewport();
    if (!v)
        return {};
    const Rect r = v->rect();
    return {r.yMin(), r.yMax()};
}

ScrollRect::Extent ScrollRect::ContentExtent() const {
    RectTransform* c = m_content.get();
    RectTransform* v = viewport();
    if (!c || !v)
        return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const Vector3& w : corners) {
        const float y = v->transform()->InverseTransformPoint(w).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}

// `delta` is a move not yet made, so callers can test a position before setting it. With the view
// at -100..0 and content at -300..0, a delta of -20 gives -320..-20 and the answer 20. A gap at
// the top is dealt with before one at the bottom.
float ScrollRect::CalculateOffset(float delta) const {
    if (m_movementType == MovementType::Unrestricted)
        return 0.f;
    Extent content = ContentExtent();
    const Extent view = ViewExtent();
    content.min += delta;
    content.max += delta;
    // Content shorter than the view is held at the top, where a list starts.
    if (content.size() < view.size())
        content.min = content.max - view.size();
    if (content.max < view.max)
        return view.max - content.max;
    if (content.min > view.min)
        return view.min - content.min;
    return 0.f;
}

float ScrollRect::verticalNormalizedPosition() const {
    const Extent content = ContentExtent();
    const Extent view = ViewExtent();
    const float range = content.size() - view.size();
    if (range <= 0.f)
        return content.max <= view.max ? 1.f : 0.f;
    return Mathf::Clamp01((view.min - content.min) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* c = m_content.get();
    if (!c)
        return;
    value = Mathf::Clamp01(value);
    const Extent content = ContentExtent();
    const Extent view = ViewExtent();
    const float range = content.size() - view.size();
    if (range <= 0.f) {
        // Nothing to scroll: the value is ignored and the tops are lined up.
        SetContentY(c->anchoredPosition().y + (view.max - content.max));
    } else {
        // The getter turned round: with the view at -100..0 and a range of 200, 0.75 wants the
        // lower edge at -250, so content at -300..0 moves up by 50.
        const float wantedMin = view.min - value * range;
        SetContentY(c->anchoredPosition().y + (wantedMin - content.min));
    }
    m_velocity = 0.f;
}

void ScrollRect::SetContentY(float y) {
    RectTransform* c = m_content.get();
    if (!c)
        return;
    const Vector2 p = c->anchoredPosition();
    if (p.y != y)
        c->SetAnchoredPosition({p.x, y});
}

bool ScrollRect::ScreenToViewport(Vector2 screen, float& y) const {
    RectTransform* v = viewport();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!v || !canvas)
        return false;
    y = v->transform()->InverseTransformPoint(canvas->ScreenToWorldPoint(screen)).y;
    return true;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    m_velocity = 0.f;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    // From where the finger came down, so the content stays under it
    // instead of lagging by the drag threshold.
    if (!m_content || !ScreenToViewport(e.pressPosition, m_pointerStartY))
        return;
    m_contentStartY = m_content->anchoredPosition().y;
    m_dragging = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    float y = 0.f;
    if (!m_dragging || !m_content || !ScreenToViewport(e.position, y))
        return;
    // Measured from the start of the drag rather than from the last event, so errors do not add up
    // and the rubber band works on the full pull.
    float position = m_contentStartY + (y - m_pointerStartY);
    const float offset = CalculateOffset(position - m_content->anchoredPosition().y);
    if (offset != 0.f) {
        if (m_movementType == MovementType::Elastic)
            position = position + offset - RubberDelta(offset, ViewExtent().size());
        else if (m_movementType == MovementType::Clamped)
            position += offset;
    }
    SetContentY(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    m_dragging = false;
}

// Without this, an object switched off in mid-drag would come back still dragging, and the old
// m_prevY would show up as a false speed.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = 0.f;
    m_hasPrev = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = m_content.get();
    if (!c)
        return;
    // The interface keeps moving while the game is paused.
    const float dt = Time::unscaledDeltaTime();
    float y = c->anchoredPosition().y;
    if (!m_dragging && dt > 0.f) {
        const float offset = CalculateOffset(0.f);
        if (offset != 0.f || m_velocity != 0.f) {
            if (m_movementType == MovementType::Elastic && offset != 0.f) {
                float speed = m_velocity;
                // Within a hundredth of a unit it is there: no endless creeping.
                y = std::fabs(offset) < 0.01f ? y + offset
                                              : SmoothDamp(y, y + offset, speed, m_elasticity, dt);
                if (std::fabs(speed) < 1.f)
                    speed = 0.f;
                m_velocity = speed;
            } else if (m_inertia) {
                // A power of dt makes the slowdown independent of the frame rate: two steps of
                // half a second multiply to the same 0.135 as one of a second.
                m_velocity *= std::pow(m_decelerationRate, dt);
                if (std::fabs(m_velocity) < 1.f)
                    m_velocity = 0.f;
                y += m_velocity * dt;
            } else {
                m_velocity = 0.f;
            }
            if (m_movementType == MovementType::Clamped) {
                // Trims a glide that would run past an end and stops it there. y is not applied
                // yet, so its difference from the current position is passed in.
                const float over = CalculateOffset(y - c->anchoredPosition().y);
                if (over != 0.f) {
                    y += over;
                    m_velocity = 0.f;
                }
            }
            SetContentY(y);
        }
    }
    // Holding the finger still lets the speed sink towards 0, so a late release does not fling the
    // content. The blend goes a fifth of the way in a 0.02 second frame and the whole way from 0.1
    // seconds up.
    if (m_dragging && m_inertia && m_hasPrev && dt > 0.f) {
        const float now = (y - m_prevY) / dt;
        m_velocity = Mathf::LerpUnclamped(m_velocity, now, std::min(1.f, dt * 10.f));
    }
    m_prevY = c->anchoredPosition().y;
    m_hasPrev = true;
}

}  // namespace engine
