#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/toolkit/Effect.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

// The coin of a perfect landing: it hops up above the character, falls back a
// little, then flies in a curve to the gold counter.
class EffectGatCoin : public Effect {
public:
    // Carries a MovePath.
    engine::Ref<engine::GameObject> obj_coin;
    // The gold counter of the play screen.
    engine::Ref<engine::RectTransform> rt_goal;
    engine::Delegate<void()> finishAction;

    void PlayEffect(engine::Vector3 m_pos, engine::Delegate<void()> m_cbFinish);
    void CloseEffect() override;

    // The coin's local height offset over its hop, t from 0 to 1.
    static engine::Vector3 HopPosition(float t);

private:
    engine::Routine coCoin();
};
