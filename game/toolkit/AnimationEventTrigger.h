#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/base/ED.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

// What an animation's events can ask for on the object it plays on:
// particles, a vibration, a sound, and the two moments of the main screen's
// move between its screens. Clip events call these by name.
class AnimationEventTrigger : public engine::Behaviour {
public:
    AnimationEventTrigger();

    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    // The sounds PlaySound picks from, by index.
    std::vector<ED::SoundType> clips;

    void PlayParticle(int m_idx);
    void PlayParticleEvent();
    // The device's short vibration, when the player has vibration on.
    void PlayVibration();
    void MoveScreen();
    void MoveScreenFinish();
    void PlaySound(int m_idx);

    // The main scene's manager connects to these while it lives: the first
    // checks the move between the main screen and the gallery, the second
    // finishes it.
    static engine::Event<>& MoveScreenHook();
    static engine::Event<>& MoveScreenFinishHook();

    // Milliseconds of the short vibration.
    static constexpr int kVibrationMs = 40;
};
