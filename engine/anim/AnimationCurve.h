#pragma once
#include <vector>

namespace engine {

// How a key moves on to the next one.
enum class KeyInterpolation {
    Constant,  // holds its value until the next key
    Linear,
    EaseInOut,  // smooth start and stop
    EaseIn,
    EaseOut,
};

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    Keyframe() = default;
    Keyframe(float t, float v, KeyInterpolation i = KeyInterpolation::Linear)
        : time(t), value(v), interpolation(i) {}
};

// A value over time, from keys sorted by time. Before the first key it holds
// the first value, after the last key the last value.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    // Time of the last key (0 for an empty curve).
    float length() const { return m_keys.empty() ? 0.f : m_keys.back().time; }

private:
    std::vector<Keyframe> m_keys;
};

}  // namespace engine
