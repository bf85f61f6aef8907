#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
}  // namespace engine

// Plays its object's default animation once and reports the end, which the
// clip marks with the event "cbAnim_Finish".
class BiController : public engine::Behaviour {
public:
    BiController();

    engine::Ref<engine::Animation> m_anim;
    engine::Delegate<void()> m_cbFinish;

    void setPlay(engine::Delegate<void()> _cbFinish);
    // The clip's sound cue; this object makes no sound of its own.
    void cbAnim_PlaySound(int _nIndex);
    void cbAnim_Finish();
};
