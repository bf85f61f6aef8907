#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Behaviour;
struct RoutineState;

// Identifies a started routine; empty when the routine could not start.
struct RoutineHandle {
    uint64_t id = 0;
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t i) : id(i) {}
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A routine that runs across frames: a C++20 coroutine started with
// Behaviour::StartRoutine and owned by that behaviour. Awaiting another
// Routine runs it to its end in place, as part of the same routine.
class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        FinalAwaiter() = default;
        bool await_ready() const noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        co::coroutine_handle<> parent;
        bool failed = false;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(m_handle); }
    // Gives up ownership of the frame (the scheduler takes it).
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it nested.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    co::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// What a routine can wait for. Each has a user-declared constructor (see the
// note on GCC 12 in the design notes of this project).
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after rendering, before objects are destroyed at the end of the frame.
struct EndOfFrame {
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step (after FixedUpdate and physics).
struct FixedStep {
    FixedStep() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits scaled game seconds: never finishes while the time scale is 0.
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// Waits real seconds, whatever the time scale.
struct RealSeconds {
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    float seconds;
};

// Resumes in the first frame after this one in which the condition holds.
// Capture only pointers in the condition ([this]): GCC 12 destroys a
// temporary inside a co_await operand twice, so a captured Ref or string
// would be freed twice. For anything more, loop over NextFrame instead.
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

// Resumes in the first frame after this one in which the condition no longer holds.
struct While {
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    std::function<bool()> predicate;
};

// The engine's side of routines: when and in what order they resume.
class RoutineScheduler {
public:
    enum class Phase { FixedStep, Update, EndOfFrame };

    static RoutineHandle Start(Behaviour* owner, Routine routine);
    // With an owner, only a routine of that owner is stopped.
    static void Stop(RoutineHandle handle, const Behaviour* owner = nullptr);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(RoutineHandle handle, const Behaviour* owner = nullptr);
    static void ResumePhase(Phase phase);
    static size_t ActiveCount();
    // Drops every routine (used when the whole world is torn down).
    static void Reset();
};

}  // namespace engine
