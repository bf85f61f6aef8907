/*
 * Runs the program one frame at a time and holds the systems that take part in it. Frame turns
 * real time into scaled game time, spends that in fixed steps, then runs the per-frame work, the
 * drawing and the world's clean-up, in that order. Systems and notifications wait in one shared
 * Loop until Frame reaches their stage. Scaled time not yet spent on a step stays in its
 * accumulator, which carries over to the next frame and places the drawing between two steps.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TimeControl.h"
#include "engine/core/TransformInterpolation.h"
#include "engine/core/WorldInternal.h"

namespace engine {

namespace {

template <typename F>
struct System {
    int id;
    F fn;
};

struct Loop {
    // One counter serves all three lists, so an id names a single system and RemoveSystem needs no
    // list name.
    int nextId = 1;
    std::vector<System<Engine::FixedSystem>> fixed;
    std::vector<System<Engine::FrameSystem>> frame;
    std::vector<System<Engine::RenderSystem>> render;
    double accumulator = 0.0;
    int stepsLastFrame = 0;
    std::vector<std::pair<bool, bool>> notifications;  // (isPause, value)
};

// Both stay null until SetInputSteps, and each is tested before its call.
Engine::InputStep g_inputBeginFrame = nullptr;
Engine::InputStep g_inputReset = nullptr;

// Built on first use, so a system can be added even during static initialisation.
Loop& L() {
    static Loop loop;
    return loop;
}

// Systems may be added or removed by the systems themselves; run over a copy.
template <typename List, typename... Args>
void RunSystems(const List& list, Args... args) {
    const List copy = list;
    for (auto& s : copy)
        s.fn(args...);
}

}  // namespace

void Engine::Frame(double unscaledSeconds) {
    Loop& loop = L();
    WorldInternal& world = WorldInternal::Get();

    // 1. Input and notifications.
    if (g_inputBeginFrame)
        g_inputBeginFrame();
    // Taken out of the loop first: a notification posted by a handler waits for the next frame and
    // cannot disturb this iteration.
    auto notes = std::move(loop.notifications);
    loop.notifications.clear();
    for (auto [isPause, value] : notes) {
        if (isPause)
            world.DispatchApplicationPause(value);
        else
            world.DispatchApplicationFocus(value);
    }

    // The clocks.
    if (unscaledSeconds < 0.0)
        unscaledSeconds = 0.0;
    ++Time::s_frameCount;
    Time::s_unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    Time::s_realtime += unscaledSeconds;
    // Only game time is capped. With a maximum of 0.1 s and a scale of 0.5, a 2 s stall adds 2 s
    // to s_realtime but 0.05 s to s_time.
    const double counted = std::min(unscaledSeconds, static_cast<double>(Time::s_maximumDeltaTime));
    const double scaled = counted * Time::s_timeScale;
    Time::s_deltaTime = static_cast<float>(scaled);
    Time::s_time += scaled;

    // 2. Fixed steps. A small tolerance keeps 1/60 s frames from drifting
    // against a 0.02 s step by rounding alone.
    loop.accumulator += scaled;
    const double step = Time::s_fixedDeltaTime;
    int steps = 0;
    // With a 0.02 s step and an empty accumulator, 0.05 s runs two steps and leaves 0.01 s, so
    // drawing is half a step along. A step of zero or less runs none.
    while (step > 0.0 && loop.accumulator + 1e-9 >= step && steps < kMaxFixedStepsPerFrame) {
        loop.accumulator -= step;
        ++steps;
        Time::s_fixedTime += step;
        TransformInterpolation::BeforeFixedStep();
        Time::s_inFixedStep = true;
        world.RunFixedUpdate();
        RunSystems(loop.fixed, static_cast<float>(step));
        // Cleared before the routines resume, so they do not see themselves as inside the step.
        Time::s_inFixedStep = false;
        RoutineScheduler::ResumePhase(RoutineScheduler::Phase::FixedStep);
        TransformInterpolation::AfterFixedStep();
    }
    // A frame too long for eight steps drops the rest instead of snowballing.
    if (steps == kMaxFixedStepsPerFrame && loop.accumulator >= step)
        loop.accumulator = 0.0;
    // The tolerance can admit a step slightly early and leave a tiny negative remainder.
    if (loop.accumulator < 0.0)
        loop.accumulator = 0.0;
    loop.stepsLastFrame = steps;

    // 3. Update and routines.
    world.RunUpdate();
    RoutineScheduler::ResumePhase(RoutineScheduler::Phase::Update);

    // 4. Animations, tweens, particles.
    RunSystems(loop.frame, Time::s_deltaTime);

    // 5. LateUpdate.
    world.RunLateUpdate();

    // 6. Render, with what fixed steps move drawn between its last two
    // fixed-step states, as far along as the clock is towards the next step.
    TransformInterpolation::BeginDraw(step > 0.0 ? static_cast<float>(loop.accumulator / step) : 1.f);
    RunSystems(loop.render);
    TransformInterpolation::EndDraw();

    // 7. End of frame routines.
    RoutineScheduler::ResumePhase(RoutineScheduler::Phase::EndOfFrame);

    // 8. Destruction and scene loads.
    world.EndOfFrame();
}

void Engine::SetInputSteps(InputStep beginFrame, InputStep reset) {
    g_inputBeginFrame = beginFrame;
    g_inputReset = reset;
}

int Engine::AddFixedSystem(FixedSystem system) {
    Loop& loop = L();
    loop.fixed.push_back({loop.nextId, std::move(system)});
    return loop.nextId++;
}

int Engine::AddFrameSystem(FrameSystem system) {
    Loop& loop = L();
    loop.frame.push_back({loop.nextId, std::move(system)});
    return loop.nextId++;
}

int Engine::AddRenderSystem(RenderSystem system) {
    Loop& loop = L();
    loop.render.push_back({loop.nextId, std::move(system)});
    return loop.nextId++;
}

// An unknown id changes nothing. A system removed while its list is running is still called in
// that pass, which works on a copy.
void Engine::RemoveSystem(int id) {
    Loop& loop = L();
    auto drop = [id](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](auto& s) { return s.id == id; }),
                   list.end());
    };
    drop(loop.fixed);
    drop(loop.frame);
    drop(loop.render);
}

void Engine::NotifyApplicationPause(bool paused) {
    L().notifications.emplace_back(true, paused);
}
void Engine::NotifyApplicationFocus(bool focused) {
    L().notifications.emplace_back(false, focused);
}

int Engine::fixedStepsLastFrame() {
    return L().stepsLastFrame;
}

double Engine::fixedStepPhase() {
    return L().accumulator;
}

// A phase of a step or more is spent as extra steps in the next Frame.
void Engine::SetFixedStepPhase(double seconds) {
    L().accumulator = seconds < 0.0 ? 0.0 : seconds;
}

// Registered systems and input steps stay. The queue is emptied after the shutdown, so
// notifications posted during it are dropped too.
void Engine::Reset() {
    WorldInternal::Get().Shutdown();
    Loop& loop = L();
    loop.accumulator = 0.0;
    loop.stepsLastFrame = 0;
    loop.notifications.clear();
    if (g_inputReset)
        g_inputReset();
    TimeControl::Reset();
}

}  // namespace engine
