#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Behaviour.h"

namespace engine {

// The playing state of one clip on one Animation.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.f;
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;  // playing

    float time() const { return m_time; }
    // Setting the time also makes an event exactly at that time fire on the
    // next advance (so a clip set to its end and played backwards fires the
    // event on its last frame).
    void SetTime(float t) {
        m_time = t;
        m_fresh = true;
        ++m_generation;  // a clip moved by hand starts a new run from there
    }
    float length() const { return clip ? clip->length() : 0.f; }
    float normalizedTime() const { return length() > 0.f ? m_time / length() : 0.f; }

private:
    friend class Animation;
    float m_time = 0.f;
    bool m_fresh = true;
    // Counts plays and stops, so an advance can tell that an event restarted
    // or stopped the clip under it.
    uint32_t m_generation = 0;
};

// Plays named clips on its object: time advances with the game clock after
// Update; events call operations by name on the object's behaviours.
class Animation : public Behaviour, public FrameAnimated {
public:
    Animation();

    // Adds (or replaces) a clip under its name or the given one.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");
    bool HasClip(std::string_view name) const { return FindState(name) != nullptr; }
    // The clip played by Play() and, with playAutomatically, when enabled.
    void SetDefaultClip(std::string name) { m_defaultClip = std::move(name); }
    const std::string& defaultClip() const { return m_defaultClip; }
    bool playAutomatically = true;

    // Plays the clip from its current time, stopping the others. A clip that
    // is already playing goes on. False when there is no such clip.
    bool Play(std::string_view name);
    bool Play() { return Play(m_defaultClip); }
    // Stops every clip (or one) and rewinds it. No event fires.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    AnimationState* operator[](std::string_view name) { return FindState(name); }
    AnimationState* FindState(std::string_view name);
    const AnimationState* FindState(std::string_view name) const;

    // Advances every playing clip by dt seconds of game time: events, then the pose.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void AdvanceFrame(float dt, float) override { Advance(dt); }

private:
    void FireEvents(AnimationState& state, float from, float to, bool forward, bool inclusiveStart);
    std::deque<AnimationState> m_states;  // stable addresses for operator[]
    std::string m_defaultClip;
};

}  // namespace engine
