#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/toolkit/Effect.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

// The best-score line bursting into pieces that are thrown up, spin and fall
// under gravity. Every play puts the pieces back where they were built first,
// so every burst starts the same.
class EffectBestScore : public Effect {
public:
    engine::Ref<engine::GameObject> obj_line;
    std::vector<engine::Ref<engine::Rigidbody2D>> list_rigidbody;
    // The pieces' local start positions, taken at the first play.
    std::vector<engine::Vector3> list_sPos;

    void PlayEffect(engine::Vector3 m_pos);
    void CloseEffect() override;

private:
    engine::Routine coBurst();
};
