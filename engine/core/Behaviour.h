#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with a life: the engine calls these in this order —
// Awake (once, when the object first becomes active), OnEnable, Start (once,
// before the first FixedUpdate or Update), then FixedUpdate/Update/LateUpdate
// while active and enabled, OnDisable when disabled or deactivated, and
// OnDestroy (once, if it was awoken) when destroyed.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application lost (true) or regained (false) the foreground.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Routines belong to this behaviour: they stop when its object is
    // deactivated or destroyed. Starting one on an inactive object is refused.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const { return RoutineScheduler::IsRunning(handle, this); }

    // Runs the operation exposed under that name; false when there is none.
    bool HandleMessage(std::string_view name, const MessageArg& arg);

protected:
    // Exposes a member operation to be called by name (clip events call these).
    // Bound to the member, not to this object, so copies of the behaviour
    // answer for themselves.
    template <typename T>
    void ExposeMessage(std::string name, void (T::*method)()) {
        m_messages.emplace_back(
            std::move(name), [method](Behaviour* b, const MessageArg&) { (static_cast<T*>(b)->*method)(); });
    }
    template <typename T, typename A>
    void ExposeMessage(std::string name, void (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        m_messages.emplace_back(std::move(name), [method](Behaviour* b, const MessageArg& arg) {
            if (const Arg* value = std::get_if<Arg>(&arg))
                (static_cast<T*>(b)->*method)(*value);
            else
                (static_cast<T*>(b)->*method)(Arg{});
        });
    }

    // The references this behaviour cannot work without, each made with
    // ENGINE_REF, checked once where it starts (its Awake). Every one that is
    // not set is named in one log line (behaviour, object, field); then the
    // behaviour is disabled and false returned, so the caller returns at once
    // and nothing after relies on a guard. A checked build (Debug, the tests)
    // stops there, as at any failed ENGINE_CHECK.
    bool RequireReferences(std::initializer_list<std::pair<const char*, bool>> refs);

    Behaviour() = default;
    // A copy starts its own life: not awoken, not started, no routines.
    Behaviour(const Behaviour& other)
        : Component(other),
          m_enabled(other.m_enabled),
          m_hasFixedUpdate(other.m_hasFixedUpdate),
          m_hasUpdate(other.m_hasUpdate),
          m_hasLateUpdate(other.m_hasLateUpdate),
          m_messages(other.m_messages) {}

private:
    friend class World;
    friend class WorldInternal;
    friend void detail::RegisterBehaviour(Behaviour*, bool, bool, bool);
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_startQueued = false;
    bool m_hasFixedUpdate = true;
    bool m_hasUpdate = true;
    bool m_hasLateUpdate = true;
    bool m_registered = false;   // on the world's lists
    bool m_hasRoutines = false;  // ever started a routine
    std::vector<std::pair<std::string, std::function<void(Behaviour*, const MessageArg&)>>> m_messages;
};

}  // namespace engine
