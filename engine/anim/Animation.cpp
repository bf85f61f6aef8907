#include "engine/anim/Animation.h"

#include <algorithm>
#include <set>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"

namespace engine {

Animation::Animation() = default;

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip)
        return;
    if (name.empty())
        name = clip->name;
    if (m_defaultClip.empty())
        m_defaultClip = name;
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
        if (s.name == name)
            return &s;
    return nullptr;
}

const AnimationState* Animation::FindState(std::string_view name) const {
    for (auto& s : m_states)
        if (s.name == name)
            return &s;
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
            ++other.m_generation;
        }
    if (!state->enabled) {
        state->enabled = true;
        state->m_fresh = true;
        ++state->m_generation;
    }
    // Show the clip's pose at once rather than a frame late.
    state->clip->Sample(*gameObject(), std::clamp(state->m_time, 0.f, state->length()));
    if (isActiveAndEnabled())
        AnimationSystem::Add(this, this);
    return true;
}

void Animation::Stop() {
    for (auto& s : m_states) {
        s.enabled = false;
        s.m_time = 0.f;
        s.m_fresh = true;
        ++s.m_generation;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = FindState(name)) {
        s->enabled = false;
        s->m_time = 0.f;
        s->m_fresh = true;
        ++s->m_generation;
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
    if (playAutomatically && !m_defaultClip.empty() && !isPlaying())
        Play(m_defaultClip);
}

void Animation::OnDisable() {
    AnimationSystem::Remove(this);
}

void Animation::FireEvents(AnimationState& state, float from, float to, bool forward, bool inclusiveStart) {
    // The clip stays alive while its events run, even if one replaces it.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    std::vector<const AnimationEvent*> due;
    for (const AnimationEvent& e : clip->events) {
        const bool in = forward ? ((e.time > from || (inclusiveStart && e.time == from)) && e.time <= to)
                                : ((e.time < to || (inclusiveStart && e.time == to)) && e.time >= from);
        if (in)
            due.push_back(&e);
    }
    std::stable_sort(due.begin(), due.end(),
                     [forward](auto* a, auto* b) { return forward ? a->time < b->time : a->time > b->time; });
    Ref<Animation> self(this);
    const uint32_t generation = state.m_generation;
    for (const AnimationEvent* e : due) {
        if (gameObject()->SendMessage(e->functionName, e->argument) == 0) {
            static std::set<std::string> warned;
            if (warned.insert(clip->name + "/" + e->functionName).second)
                Debug::LogWarning("animation event \"{}\" of clip \"{}\" has no receiver on \"{}\"",
                                  e->functionName, clip->name, gameObject()->name());
        }
        // An event may stop the clip, or destroy or deactivate the object.
        if (!self || !state.enabled || state.m_generation != generation || !gameObject()->activeInHierarchy())
            return;
    }
}

void Animation::Advance(float dt) {
    // Only the clips playing when the step began move: one that an event
    // starts waits for the next step, whatever the order the clips were added in.
    // By index, since an event may add a clip (which would move iterators).
    std::vector<std::pair<size_t, uint32_t>> playing;
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].enabled && m_states[i].clip)
            playing.emplace_back(i, m_states[i].m_generation);
    for (auto [i, generation] : playing) {
        AnimationState& state = m_states[i];
        if (!state.enabled || state.m_generation != generation)
            continue;
        const float len = state.length();
        const bool forward = state.speed >= 0.f;
        const float prev = state.m_time;
        const float raw = prev + dt * state.speed;
        const bool fresh = state.m_fresh;
        state.m_fresh = false;

        // The pose first, so that an event that stops the clip (a transition
        // at its last frame) leaves the clip's final pose on screen.
        float next = raw;
        bool finished = false;
        if (state.wrapMode == WrapMode::Loop && len > 0.f) {
            next = std::fmod(raw, len);
            if (next < 0.f)
                next += len;
        } else {
            next = std::clamp(raw, 0.f, len);
            finished = state.wrapMode == WrapMode::Once && (forward ? raw >= len : raw <= 0.f);
        }
        state.m_time = next;
        state.clip->Sample(*gameObject(), next);

        if (state.wrapMode == WrapMode::Loop && len > 0.f) {
            if (forward) {
                FireEvents(state, prev, std::min(raw, len), true, fresh);
                // Landing exactly on the end wraps now, so the start's events
                // belong to this step and not to none.
                for (float start = len; state.enabled && raw >= start; start += len)
                    FireEvents(state, 0.f, std::min(raw - start, len), true, true);
            } else {
                FireEvents(state, std::max(raw, 0.f), prev, false, fresh);
                for (float start = 0.f; state.enabled && raw < start; start -= len)
                    FireEvents(state, std::max(raw - start + len, 0.f), len, false, true);
            }
        } else if (forward) {
            FireEvents(state, prev, next, true, fresh);
        } else {
            FireEvents(state, next, prev, false, fresh);
        }
        if (finished && state.enabled && state.m_generation == generation) {
            // A clip played once stops on its last pose and rewinds.
            state.enabled = false;
            state.m_time = 0.f;
            state.m_fresh = true;
        }
    }
}

}  // namespace engine
