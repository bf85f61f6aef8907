#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// The main loop's frame, the same on every platform:
//  1. input for the frame is fixed; pause/focus notifications are delivered;
//  2. fixed steps (at most 8): FixedUpdate, the fixed systems (physics), routines waiting for a fixed step;
//  3. Update, then routines waiting for the next frame, seconds or a condition;
//  4. the frame systems (animations, tweens, particles);
//  5. LateUpdate;  6. render;  7. routines waiting for the end of the frame;
//  8. destruction, then a pending scene load.
class Engine {
public:
    using FixedSystem = std::function<void(float fixedDeltaTime)>;
    using FrameSystem = std::function<void(float deltaTime)>;
    using RenderSystem = std::function<void()>;

    static constexpr int kMaxFixedStepsPerFrame = 8;

    // Runs one frame that lasted `unscaledSeconds` of real time.
    static void Frame(double unscaledSeconds);

    // Systems run in the order they were added; each returns an id for removal.
    // Engine modules (physics, animation, rendering) add theirs once per
    // process; Reset keeps them, since they hold no scene state of their own.
    static int AddFixedSystem(FixedSystem system);
    static int AddFrameSystem(FrameSystem system);
    static int AddRenderSystem(RenderSystem system);
    static void RemoveSystem(int id);

    // The input module's two steps: fixing the frame's input, first thing in
    // every frame, and forgetting it on Reset. The module names them as it
    // loads, so that the loop runs input without depending on it.
    using InputStep = void (*)();
    static void SetInputSteps(InputStep beginFrame, InputStep reset);

    // Platform notifications, delivered at the start of the next frame.
    static void NotifyApplicationPause(bool paused);
    static void NotifyApplicationFocus(bool focused);

    static int fixedStepsLastFrame();
    // How much of a fixed step the clock has gathered towards the next one,
    // in seconds; a replay sets it back to where its run started, so that its
    // steps fall in the same frames.
    static double fixedStepPhase();
    static void SetFixedStepPhase(double seconds);
    // Back to time zero with an empty world (tests and shutdown); systems stay.
    static void Reset();
};

}  // namespace engine
