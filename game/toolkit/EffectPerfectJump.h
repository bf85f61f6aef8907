#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/toolkit/Effect.h"

// The ring of a perfect landing on a box, and the line across the box that
// was just landed on.
class EffectPerfectJump : public Effect {
public:
    // Either may be left out of a template.
    engine::Ref<engine::ParticleSystem> ptc_main;
    engine::Ref<engine::ParticleSystem> ptc_line;

    void PlayEffect(engine::Vector3 m_pos, bool m_isLine);
    void CloseEffect() override;

private:
    engine::Routine coClose();
};
