#include "game/toolkit/EffectGatCoin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/MovePath.h"

engine::Vector3 EffectGatCoin::HopPosition(float t) {
    // Up three units at the top of the arc; 110° ends the hop a little below
    // the top, so the flight starts from a coin that is already falling.
    const engine::Vector3 start(0.f, 1.f, 0.f);
    return start + engine::Vector3::up() * (std::sin(t * 110.f * engine::Mathf::Deg2Rad) * 3.f);
}

void EffectGatCoin::PlayEffect(engine::Vector3 m_pos, engine::Delegate<void()> m_cbFinish) {
    finishAction = std::move(m_cbFinish);
    isInit = true;
    transform()->SetPosition(m_pos);
    if (obj_coin) {
        // A coin still flying from an earlier play would hide this one on arrival.
        if (auto* path = obj_coin->GetComponent<MovePath>())
            path->Stop();
        obj_coin->SetActive(true);
    }
    StartRoutine(coCoin());
}

engine::Routine EffectGatCoin::coCoin() {
    float t = 0.f;
    while (t < 1.f) {
        t = std::min(t + engine::Time::deltaTime() * 1.5f, 1.f);
        if (obj_coin)
            obj_coin->transform()->SetLocalPosition(HopPosition(t));
        co_await engine::EndOfFrame();
    }
    MovePath* path = obj_coin ? obj_coin->GetComponent<MovePath>() : nullptr;
    if (path && rt_goal) {
        path->StartMove(rt_goal.get(), 1.f, 0.f, finishAction);
    } else {
        // Nowhere to fly to: the gold still counts.
        if (obj_coin)
            obj_coin->SetActive(false);
        if (finishAction)
            finishAction();
    }
    co_await engine::Seconds(1.f);
    // The flight runs in fixed steps and the wait in frames, so the wait can
    // end a step before the coin lands; the effect is free only once it has,
    // or the pool could hand it out again and lose the coin's gold.
    engine::Ref<MovePath> flight(path);
    while (flight && flight->isPlay)
        co_await engine::NextFrame();
    CloseEffect();
}

void EffectGatCoin::CloseEffect() {
    isInit = false;
}
