#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
class CircleCollider2D;
class GameObject;
class ParticleSystem;
class RectTransform;
}  // namespace engine
class spriteFont;

// The gold gift that rides up beside the stack: it shows its gold and a few
// coins around it, and when the character reaches it, it bursts and the
// coins fly to the gold counter, each one paying out as it arrives.
class RewardObjectController : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> ani_main;
    engine::Ref<engine::ParticleSystem> ptc_exp;
    engine::Ref<spriteFont> sf_count;
    // [0] idle, [1] explosion.
    std::vector<std::string> list_aniName;
    engine::Ref<engine::RectTransform> tr_goal;
    // Hidden; copies are made beside it.
    engine::Ref<engine::GameObject> origin_coin;
    // Its radius sets how far the coins are scattered.
    engine::Ref<engine::CircleCollider2D> col_coin;
    float radius = 1.f;
    int32_t coinCount = 0;
    std::vector<engine::Ref<engine::GameObject>> list_coin;
    engine::Delegate<void()> m_cbExplosionResult;
    bool m_bIsExplosion = false;
    // What one arriving coin pays: the run controller hands in its gold
    // increase when it sets the gift up.
    engine::Delegate<void()> m_cbGoldIncrease;

    void Init();
    // Shows the gift with `m_count` gold and one coin for every ten.
    void SetIdle(int m_count);
    // Bursts the gift and sends its coins off; `_cbResult` once the burst
    // animation is over.
    void SetExplosion(engine::Delegate<void()> _cbResult);
    // A coin arrived at the counter.
    void FinishMoveAction();

    void Update() override;

    int CoinsShown() const;

private:
    void CreateCoins(int m_count);
};
