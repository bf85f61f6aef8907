/*
 * Keeps a curve's keys sorted by time and reads a value off them. The constructor and AddKey both
 * keep that order, and Evaluate's binary search depends on it. Evaluate finds the two keys around
 * a time and blends them by the fraction that Shape returns.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {
// Bends the fraction t (0 to 1) between two keys. Constant gives 0, so the left key's value holds;
// EaseInOut turns 0.25 into 0.15625.
float Shape(KeyInterpolation i, float t) {
    switch (i) {
        case KeyInterpolation::Constant:
            return 0.f;
        case KeyInterpolation::Linear:
            return t;
        case KeyInterpolation::EaseInOut:
            return t * t * (3.f - 2.f * t);
        case KeyInterpolation::EaseIn:
            return t * t;
        case KeyInterpolation::EaseOut:
            return 1.f - (1.f - t) * (1.f - t);
    }
    return t;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys at the same time keep the order they were given in.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, KeyInterpolation::Linear}, {t1, v1, KeyInterpolation::Linear}});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, KeyInterpolation::EaseInOut}, {t1, v1, KeyInterpolation::EaseInOut}});
}
AnimationCurve AnimationCurve::Constant(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, KeyInterpolation::Constant}, {t1, v1, KeyInterpolation::Constant}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key goes behind those of equal time, as in the constructor's sort.
    auto it = std::upper_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty())
        return 0.f;
    if (time <= m_keys.front().time)
        return m_keys.front().value;
    if (time >= m_keys.back().time)
        return m_keys.back().value;
    // The two checks above leave a time strictly inside the curve, so neither next nor next - 1
    // can fall outside the keys.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.f)
        return b.value;
    const float t = Shape(a.interpolation, (time - a.time) / span);
    return a.value + (b.value - a.value) * t;
}

}  // namespace engine
