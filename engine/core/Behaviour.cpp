#include "engine/core/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/WorldInternal.h"

namespace engine {

Behaviour::~Behaviour() {
    // Normally the end of the frame has signed it out already; this covers
    // any path that frees a behaviour another way, so nothing keeps pointing at it.
    if (m_registered)
        WorldInternal::Get().ForgetBehaviour(this);
    if (m_hasRoutines)
        RoutineScheduler::StopAll(this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (gameObject())
        WorldInternal::Get().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && gameObject() && gameObject()->activeInHierarchy();
}

namespace {

// The class's own name, as its author wrote it.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

bool Behaviour::RequireReferences(std::initializer_list<std::pair<const char*, bool>> refs) {
    bool wired = true;
    for (const auto& [field, set] : refs) {
        if (set)
            continue;
        wired = false;
        Debug::LogError("{} on \"{}\": the required reference {} is not set", ClassName(typeid(*this)),
                        gameObject() ? gameObject()->name() : "", field);
    }
    if (wired)
        return true;
    SetEnabled(false);
    // Every missing reference has been named first, so that one run of a
    // checked build lists them all.
    if (Debug::ChecksAreFatal())
        std::abort();
    return false;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) {
        Debug::LogError("routine not started: \"{}\" is inactive", gameObject() ? gameObject()->name() : "");
        return {};
    }
    m_hasRoutines = true;
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    RoutineScheduler::Stop(handle, this);
    handle = RoutineHandle();
}

void Behaviour::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

bool Behaviour::HandleMessage(std::string_view name, const MessageArg& arg) {
    for (auto& [exposed, call] : m_messages) {
        if (exposed == name) {
            call(this, arg);
            return true;
        }
    }
    return false;
}

}  // namespace engine
