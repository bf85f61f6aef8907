#pragma once
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Draws its object's transform between its last two fixed-step states
// instead of at the last one, so that what fixed steps move glides at any
// frame rate: at 60 frames a second over 0.02 s steps a frame sees five
// steps in six frames, and without this one frame in six would stand still.
//
// Only drawing sees the in-between pose: the main loop puts it on the
// transform just before the render pass and the fixed-step pose back right
// after, so game rules, physics and routines read the real state. A move made
// outside the fixed steps (a set-up, a teleport, an Update) is drawn as it
// stands and is not smoothed. The local position is what is smoothed.
class TransformInterpolation : public Behaviour {
public:
    TransformInterpolation() = default;
    TransformInterpolation(const TransformInterpolation& other);
    ~TransformInterpolation() override;

    void OnEnable() override;
    void OnDisable() override;

    // Forgets the previous state: the next frames draw the pose as it is now.
    void Snap();

    // The main loop's hooks. Before and after every fixed step (physics and
    // routines waiting for the step included):
    static void BeforeFixedStep();
    static void AfterFixedStep();
    // Around the render pass; `fraction` is how far the clock has gone from
    // the last fixed step towards the next one, in steps (0 to 1).
    static void BeginDraw(float fraction);
    static void EndDraw();

    static size_t activeCount();

private:
    void Register();
    void Unregister();

    Vector3 m_previous;
    Vector3 m_current;
    // The fixed-step pose while a drawing pose is on the transform.
    Vector3 m_real;
    bool m_drawing = false;
    // Switched on since the last step began.
    bool m_fresh = false;
    // Position in the list of active instances, or npos when not in it.
    size_t m_slot = static_cast<size_t>(-1);
};

}  // namespace engine
