#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/toolkit/Effect.h"

// The dust and sparks of a landing, the sparks in the colour of the box.
class EffectJumpFinish : public Effect {
public:
    engine::Ref<engine::ParticleSystem> ptc_main;
    // Tinted with the box's colour at every play.
    std::vector<engine::Ref<engine::ParticleSystem>> list_colorPtc;

    void PlayEffect(ED::ObjectColor m_color, engine::Vector3 m_pos);
    void CloseEffect() override;

    // The box colours; anything else is white.
    static engine::Color Tint(ED::ObjectColor m_color);

private:
    engine::Routine coClose();
};
