/*
 * Steps a linear factor between 0 and 1 and hands the curve's value for it to a subclass, which
 * writes a position, scale, rotation or alpha. Play sets direction and delay and registers with
 * AnimationSystem; Advance then uses up the delay, moves the factor and goes through Sample to
 * OnUpdate. Play keeps the current factor, so a full run also needs ResetToBeginning, called after
 * Play because it reads the direction.
 */
#include "engine/anim/Tweener.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"

namespace engine {

Tweener::Tweener() = default;

void Tweener::Play(bool forward) {
    m_direction = forward ? 1 : -1;
    m_delayLeft = delay;
    SetEnabled(true);
    if (isActiveAndEnabled())
        AnimationSystem::Add(this, this);
}

void Tweener::ResetToBeginning() {
    m_factor = m_direction < 0 ? 1.f : 0.f;
    m_delayLeft = delay;
    Sample(m_factor, false);
}

void Tweener::Sample(float factor, bool isFinished) {
    factor = Mathf::Clamp01(factor);
    OnUpdate(curve.Evaluate(factor), isFinished);
}

void Tweener::OnEnable() {
    AnimationSystem::Add(this, this);
}
void Tweener::OnDisable() {
    AnimationSystem::Remove(this);
}

void Tweener::Advance(float dt) {
    if (m_delayLeft > 0.f) {
        m_delayLeft -= dt;
        if (m_delayLeft > 0.f)
            return;
        // With 0.1 s of delay left and a 0.3 s frame, m_delayLeft is -0.2 here, so the tween moves
        // by 0.2 s.
        dt = -m_delayLeft;  // the part of this frame after the delay counts
        m_delayLeft = 0.f;
    }
    // A duration of zero or less covers the whole range in one step.
    const float step = duration > 0.f ? dt / duration : 1.f;
    m_factor += step * static_cast<float>(m_direction);
    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            // Only the end it is heading for finishes it (a frame of no time
            // at the start is no finish).
            if ((m_direction > 0 && m_factor >= 1.f) || (m_direction < 0 && m_factor <= 0.f)) {
                m_factor = Mathf::Clamp01(m_factor);
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // 1.25 wraps to 0.25, and below, -0.25 becomes 0.75. Exactly 1 stays, so the end value
            // can be shown.
            if (m_factor > 1.f)
                m_factor -= std::floor(m_factor);
            if (m_factor < 0.f)
                m_factor += std::ceil(-m_factor);
            break;
        case TweenStyle::PingPong:
            if (m_factor > 1.f) {
                // Reflects the overshoot: 1.25 becomes 0.75, now heading down.
                m_factor = 2.f - m_factor;
                m_direction = -m_direction;
            } else if (m_factor < 0.f) {
                m_factor = -m_factor;
                m_direction = -m_direction;
            }
            break;
    }
    Sample(m_factor, finished);
    if (finished) {
        // Disabled before the callback, so an onFinished that calls Play again is not switched off
        // afterwards.
        SetEnabled(false);
        if (onFinished)
            onFinished();
    }
}

void TweenPosition::OnUpdate(float v, bool) {
    // Unclamped, so a curve value of 1.1 goes past `to`.
    const Vector3 p = Vector3::LerpUnclamped(from, to, v);
    if (worldSpace)
        transform()->SetPosition(p);
    else
        transform()->SetLocalPosition(p);
}

void TweenScale::OnUpdate(float v, bool) {
    transform()->SetLocalScale(Vector3::LerpUnclamped(from, to, v));
}

void TweenRotation::OnUpdate(float v, bool) {
    transform()->SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, v));
}

void TweenAlpha::OnUpdate(float v, bool) {
    const auto* setter = AnimationProperties::FindFloat("alpha");
    if (!setter || !(*setter)(*gameObject(), Mathf::LerpUnclamped(from, to, v))) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Debug::LogWarning("TweenAlpha on \"{}\": nothing on it takes an alpha", gameObject()->name());
        }
    }
}

}  // namespace engine
