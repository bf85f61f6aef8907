#include "engine/anim/Animation.h"

#include <algorithm>
#include <set>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"

namespace engine {

Animation::Animation() = default;

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    if (m_defaultClip.empty()) m_defaultClip = name;
    if (AnimationState* existing = FindState(name)) {
        existing->clip = clip;
        existing->wrapMode = clip->wrapMode;
        return;
    }
    AnimationState state;
    state.name = name;
    state.wrapMode = clip->wrapMode;
    state.clip = std::move(clip);
    m_states.push_back(std::move(state));
}

AnimationState* Animation::FindState(std::string_view name) {
    for (auto& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::FindState(std::string_view name) const {
    for (auto& s : m_states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = FindState(name);
    if (!state) {
        Debug::LogWarning("\"{}\" has no animation clip \"{}\"", gameObject()->name(), name);
        return false;
    }
    for (auto& other : m_states)
        if (&other != state && other.enabled) {
            other.enabled = false;
            other.m_time = 0.f;
        }
    if (!state->enabled) {
        state->enabled = true;
        state->m_fresh = true;
    }
    // Show the clip's pose at once rather than a frame late.
    state->clip->Sample(*gameObject(), std::clamp(state->m_time, 0.f, state->length()));
    if (isActiveAndEnabled()) AnimationSystem::Add(this, this);
    return true;
}

void Animation::Stop() {
    for (auto& s : m_states) {
        s.enabled = false;
        s.m_time = 0.f;
        s.m_fresh = true;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = FindState(name)) {
        s->enabled = false;
        s->m_time = 0.f;
        s->m_fresh = true;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = FindState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::OnEnable() {
    AnimationSystem::Add(this, this);
    if (playAutomatically && !m_defaultClip.empty() && !isPlaying()) Play(m_defaultClip);
}

void Animation::OnDisable() { AnimationSystem::Remove(this); }

void Animation::FireEvents(AnimationState& state, float from, float to, bool forward, bool inclusiveStart) {
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : state.clip->events) {
        const bool in = forward ? ((e.time > from || (inclusiveStart && e.time == from)) && e.time <= to)
                                : ((e.time < to || (inclusiveStart && e.time == to)) && e.time >= from);
        if (in) due.push_back(&e);
    }
    std::stable_sort(due.begin(), due.end(), [forward](auto* a, auto* b) { return forward ? a->time < b->time : a->time > b->time; });
    Ref<Animation> self(this);
    for (const AnimationEvent* e : due) {
        if (gameObject()->SendMessage(e->functionName, e->argument) == 0) {
            static std::set<std::string> warned;
            if (warned.insert(state.clip->name + "/" + e->functionName).second)
                Debug::LogWarning("animation event \"{}\" of clip \"{}\" has no receiver on \"{}\"", e->functionName,
                                  state.clip->name, gameObject()->name());
        }
        // An event may stop the clip, or destroy or deactivate the object.
        if (!self || !state.enabled || !gameObject()->activeInHierarchy()) return;
    }
}

void Animation::Advance(float dt) {
    // By index: an event may add a clip, which would invalidate iterators.
    for (size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        if (!state.enabled || !state.clip) continue;
        const float len = state.length();
        const bool forward = state.speed >= 0.f;
        const float prev = state.m_time;
        float next = prev + dt * state.speed;
        const bool fresh = state.m_fresh;
        state.m_fresh = false;
        bool finished = false;

        if (state.wrapMode == WrapMode::Loop && len > 0.f) {
            if (forward) {
                FireEvents(state, prev, std::min(next, len), true, fresh);
                while (state.enabled && next > len) {
                    next -= len;
                    FireEvents(state, 0.f, std::min(next, len), true, true);
                }
            } else {
                FireEvents(state, std::max(next, 0.f), prev, false, fresh);
                while (state.enabled && next < 0.f) {
                    next += len;
                    FireEvents(state, std::max(next, 0.f), len, false, true);
                }
            }
        } else {
            const float clamped = std::clamp(next, 0.f, len);
            if (forward)
                FireEvents(state, prev, clamped, true, fresh);
            else
                FireEvents(state, clamped, prev, false, fresh);
            finished = state.wrapMode == WrapMode::Once && (forward ? next >= len : next <= 0.f);
            next = clamped;
        }
        if (!state.enabled) continue;  // stopped by one of its events
        state.m_time = next;
        state.clip->Sample(*gameObject(), next);
        if (finished) {
            // A clip played once stops on its last pose and rewinds.
            state.enabled = false;
            state.m_time = 0.f;
            state.m_fresh = true;
        }
    }
}

}  // namespace engine
