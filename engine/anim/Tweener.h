#pragma once
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class TweenStyle { Once, Loop, PingPong };

// A tween runs while it is enabled: PlayForward/PlayReverse enable it, and a
// tween played once disables itself at its end and calls onFinished. The
// factor goes 0 → 1 forwards (1 → 0 in reverse), shaped by the curve.
class Tweener : public Behaviour, public FrameAnimated {
public:
    Tweener();

    float duration = 1.f;
    // Seconds to wait after each PlayForward/PlayReverse before moving.
    float delay = 0.f;
    TweenStyle style = TweenStyle::Once;
    // Maps the linear factor 0..1 to the value factor.
    AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    bool ignoreTimeScale = false;
    Delegate<void()> onFinished;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the current direction, applied at once.
    void ResetToBeginning();
    // Applies the tween at a linear factor without playing.
    void Sample(float factor, bool isFinished);

    float tweenFactor() const { return m_factor; }
    // +1 playing forwards, −1 in reverse.
    int direction() const { return m_direction; }

    void Advance(float dt);
    void OnEnable() override;
    void OnDisable() override;
    void AdvanceFrame(float dt, float unscaledDt) override { Advance(ignoreTimeScale ? unscaledDt : dt); }

protected:
    // `value` is the curve's output (usually 0..1): lerp from → to with it.
    virtual void OnUpdate(float value, bool isFinished) = 0;

private:
    float m_factor = 0.f;
    int m_direction = 1;
    float m_delayLeft = 0.f;
};

class TweenPosition : public Tweener {
public:
    Vector3 from, to;
    bool worldSpace = false;

protected:
    void OnUpdate(float v, bool) override;
};

class TweenScale : public Tweener {
public:
    Vector3 from = Vector3::one(), to = Vector3::one();

protected:
    void OnUpdate(float v, bool) override;
};

// Euler angles in degrees, interpolated component by component.
class TweenRotation : public Tweener {
public:
    Vector3 from, to;

protected:
    void OnUpdate(float v, bool) override;
};

// Drives the "alpha" animation property: whatever the object shows (a sprite,
// an image, a text, a canvas group) takes the alpha.
class TweenAlpha : public Tweener {
public:
    float from = 1.f, to = 1.f;

protected:
    void OnUpdate(float v, bool) override;
};

}  // namespace engine
