#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/toolkit/Effect.h"

namespace engine {
class GameObject;
}  // namespace engine

// A picture piece popping out of a puzzle box: the piece icon of the box's
// colour with a glow behind it, both fading in and growing, and sparkles.
class EffectPiece : public Effect {
public:
    engine::Ref<engine::ParticleSystem> ptc_main;
    // Each carries a TweenAlpha and a TweenScale.
    engine::Ref<engine::GameObject> obj_piece;
    engine::Ref<engine::GameObject> obj_glow;

    void PlayEffect(ED::ObjectColor m_color, engine::Vector3 m_pos);
    void CloseEffect() override;

    // The piece icon of a box colour: red 1, blue 2, yellow 3, purple 4;
    // anything else 1.
    static int IconNumber(ED::ObjectColor m_color);

private:
    static void Restart(engine::GameObject* go);
    engine::Routine coClose();
};
