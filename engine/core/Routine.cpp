/*
 * Runs coroutines across frames from one scheduler. Start takes over a Routine's frame, gives it
 * an id and resumes it at once; each wait's await_suspend then records in the RoutineState what is
 * awaited, and ResumePhase asks IsDue and resumes what is ready. Nested routines share the state
 * of the outermost one and hand control back through parent. A stop from inside a running routine
 * only sets a flag, and the frame is destroyed after it suspends. Nothing here is locked, so all
 * calls belong on one thread.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While };

// One per started routine; the routines it awaits share it through their promises. root is the
// outermost frame and the one to destroy, leaf the innermost and the one to resume.
struct RoutineState {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    co::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    int64_t suspendFrame = 0;
    uint64_t suspendFixedStep = 0;
    bool suspendedInEndPhase = false;
    // A point on the clock the wait kind uses: frame time for Seconds, real time for RealSeconds.
    double until = 0.0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    bool freeing = false;
};

namespace {

struct Scheduler {
    // Starts at 1 because id 0 marks an empty RoutineHandle.
    uint64_t nextId = 1;
    // Start order is resume order, so a replay resumes routines exactly as before.
    std::vector<uint64_t> order;
    // Promises keep raw pointers to these states, so a state's address must not change while its
    // routine lives. Holds the same ids as order.
    std::unordered_map<uint64_t, std::unique_ptr<RoutineState>> states;
    uint64_t fixedSteps = 0;
    bool inEndPhase = false;
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void Free(RoutineState* state) {
    if (state->freeing)
        return;
    Scheduler& s = S();
    // Copied because state is gone after the erase from states, while the erase from order still
    // needs the id.
    const uint64_t id = state->id;
    // Destroying the root frame destroys the nested routines it is awaiting;
    // a destructor in them that stops this routine again finds it busy.
    state->freeing = true;
    state->running = true;
    Routine::Handle root = std::exchange(state->root, {});
    if (root)
        root.destroy();
    s.states.erase(id);
    s.order.erase(std::remove(s.order.begin(), s.order.end(), id), s.order.end());
}

// The old wait is cleared before resuming because the routine may record its next one during
// resume(). The state may be freed on return, so callers must not touch it afterwards.
void Resume(RoutineState* state) {
    state->wait = WaitKind::None;
    state->predicate = nullptr;
    state->running = true;
    state->leaf.resume();
    state->running = false;
    if (state->finished || state->stopped)
        Free(state);
}

void Suspend(Routine::Handle h, WaitKind kind) {
    RoutineState* state = h.promise().state;
    state->leaf = h;
    state->wait = kind;
    state->suspendFrame = Time::frameCount();
    state->suspendFixedStep = S().fixedSteps;
    state->suspendedInEndPhase = S().inEndPhase;
}

bool IsDue(const RoutineState& st, RoutineScheduler::Phase phase) {
    using P = RoutineScheduler::Phase;
    // Keeps a wait from ending in the frame it began: even Seconds(0) lasts until the next frame's
    // Update.
    const bool laterFrame = Time::frameCount() > st.suspendFrame;
    switch (st.wait) {
        case WaitKind::FixedStep:
            return phase == P::FixedStep && S().fixedSteps > st.suspendFixedStep;
        case WaitKind::EndOfFrame:
            // A wait begun in Update of frame 7 ends in the end phase of frame 7; one begun during
            // that end phase waits for frame 8.
            return phase == P::EndOfFrame && (laterFrame || !st.suspendedInEndPhase);
        case WaitKind::NextFrame:
            return phase == P::Update && laterFrame;
        case WaitKind::Seconds:
            return phase == P::Update && laterFrame && Time::frameTimeAsDouble() >= st.until;
        case WaitKind::RealSeconds:
            return phase == P::Update && laterFrame && Time::realtimeSinceStartupAsDouble() >= st.until;
        case WaitKind::Until:
            return phase == P::Update && laterFrame && st.predicate && st.predicate();
        case WaitKind::While:
            // With an empty predicate, While ends in the next frame's Update, whereas Until above
            // keeps waiting until it is stopped.
            return phase == P::Update && laterFrame && (!st.predicate || !st.predicate());
        case WaitKind::None:
            return false;
    }
    return false;
}

}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    // Destroying a frame also destroys the Routine objects living in it, which is how freeing the
    // root reaches the nested frames.
    if (m_handle)
        m_handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        // Rethrows the exception being handled, since the coroutine calls this from inside its
        // catch block.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError("routine ended by an exception: {}", e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}

co::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    RoutineState* state = p.state;
    if (p.parent && !p.failed && state) {
        state->leaf = p.parent;
        return p.parent;
    }
    // The outermost routine ended (or a nested one failed, which ends the whole routine).
    if (state)
        state->finished = true;
    // Returns control to Resume, which sees finished and frees the state. After a nested failure
    // the awaiting routine is therefore destroyed without being resumed.
    return co::noop_coroutine();
}

co::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& child = m_handle.promise();
    child.parent = parent;
    child.state = parent.promise().state;
    if (child.state)
        child.state->leaf = m_handle;
    // Returning the child's handle starts it immediately, so awaiting a routine costs no frame by
    // itself.
    return m_handle;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::EndOfFrame);
}
void FixedStep::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::FixedStep);
}

void Seconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Seconds);
    // Seconds(0.5) begun at frame time 10.0 gives 10.5; the first later Update at or past that
    // time resumes the routine.
    h.promise().state->until = Time::frameTimeAsDouble() + seconds;
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::RealSeconds);
    h.promise().state->until = Time::realtimeSinceStartupAsDouble() + seconds;
}

void Until::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::Until);
    h.promise().state->predicate = predicate;
}

void While::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitKind::While);
    h.promise().state->predicate = predicate;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid())
        return {};
    Scheduler& s = S();
    auto state = std::make_unique<RoutineState>();
    RoutineState* raw = state.get();
    raw->id = s.nextId++;
    raw->owner = owner;
    raw->root = routine.Release();
    // Must be set before the first resume, because Suspend reaches the state through the promise.
    raw->root.promise().state = raw;
    raw->leaf = raw->root;
    s.states.emplace(raw->id, std::move(state));
    s.order.push_back(raw->id);
    // Built before Resume, which frees the state if the routine ends without waiting. The handle
    // then names an id that is no longer found, and IsRunning answers false.
    const RoutineHandle handle(raw->id);
    // A routine runs at once up to its first wait, as engine users expect.
    Resume(raw);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle, const Behaviour* owner) {
    Scheduler& s = S();
    auto it = s.states.find(handle.id);
    if (it == s.states.end())
        return;
    RoutineState* state = it->second.get();
    // A handle copied into a clone must not stop the original's routine.
    if (owner && state->owner != owner)
        return;
    if (state->freeing)
        return;
    if (state->running) {
        // Stopped from inside itself: its frame is freed once it suspends.
        state->stopped = true;
        return;
    }
    Free(state);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    Scheduler& s = S();
    // Collected first because Stop can erase from order, which would break a loop running over it.
    std::vector<uint64_t> ids;
    for (uint64_t id : s.order)
        if (s.states[id]->owner == owner)
            ids.push_back(id);
    for (uint64_t id : ids)
        Stop(RoutineHandle(id));
}

bool RoutineScheduler::IsRunning(RoutineHandle handle, const Behaviour* owner) {
    auto it = S().states.find(handle.id);
    if (it == S().states.end() || (owner && it->second->owner != owner))
        return false;
    // A routine stopped from inside itself counts as ended at once, though its state stays until
    // it suspends.
    return !it->second->stopped && !it->second->finished;
}

void RoutineScheduler::ResumePhase(Phase phase) {
    Scheduler& s = S();
    if (phase == Phase::FixedStep)
        ++s.fixedSteps;
    s.inEndPhase = phase == Phase::EndOfFrame;
    // Routines started during this phase are not in the copy and wait for a later call; those
    // freed meanwhile fail the lookup below.
    const std::vector<uint64_t> snapshot = s.order;
    for (uint64_t id : snapshot) {
        auto it = s.states.find(id);
        if (it == s.states.end())
            continue;
        RoutineState* state = it->second.get();
        if (state->stopped || state->running)
            continue;
        // A condition may stop its own routine (or deactivate its owner): it
        // counts as running while it is asked, so its frame outlives the question.
        state->running = true;
        const bool due = IsDue(*state, phase);
        state->running = false;
        if (state->stopped) {
            Free(state);
            continue;
        }
        if (due)
            Resume(state);
    }
    s.inEndPhase = false;
}

size_t RoutineScheduler::ActiveCount() {
    return S().states.size();
}

void RoutineScheduler::Reset() {
    Scheduler& s = S();
    // Copied because Free edits order, and looked up again because destroying one frame may stop
    // other routines. Free ignores the running flag, so call this from outside any routine.
    const std::vector<uint64_t> ids = s.order;
    for (uint64_t id : ids) {
        auto it = s.states.find(id);
        if (it != s.states.end())
            Free(it->second.get());
    }
}

}  // namespace engine
