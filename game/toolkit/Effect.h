#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/base/ED.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

// One pooled in-game effect. Free (isInit false) until it is played, busy
// while its own timed routine runs, free again when the routine closes it.
// Callers hold the base and play it through the SetEffect form that fits the
// kind they asked the pool for; a form that does not fit does nothing.
class Effect : public engine::Behaviour {
public:
    bool isInit = false;

    // Marks the effect free and stops what it shows.
    virtual void CloseEffect() {}

    // A coin from `m_pos` to the gold counter; `m_cbFinish` when it arrives.
    void SetEffect(engine::Vector3 m_pos, engine::Delegate<void()> m_cbFinish);
    // Landing dust, or a picture piece, in a box's colour.
    void SetEffect(ED::ObjectColor m_color, engine::Vector3 m_pos);
    // The perfect ring, with the line when `m_isBool`.
    void SetEffect(engine::Vector3 m_pos, bool m_isBool);
    // The best-score burst.
    void SetEffect(engine::Vector3 m_pos);

protected:
    // A particle system plays with the systems under its object, as one effect.
    static void PlayWithChildren(engine::ParticleSystem* ps);
    static void StopWithChildren(engine::ParticleSystem* ps);
};
