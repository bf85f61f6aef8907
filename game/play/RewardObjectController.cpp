/*
 * Takes a gift from idle to burst and keeps its coin objects in one list that is reused from
 * showing to showing. SetIdle builds the coin set that SetExplosion later sends off, so it has to
 * run first. After the burst, Update waits for the animation and reports the result once, while
 * each coin reports its own arrival through FinishMoveAction. The two are independent: the result
 * does not wait for the last coin.
 */
#include "game/play/RewardObjectController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/spriteFont.h"
#include "game/toolkit/LYUUtils.h"
#include "game/toolkit/MovePath.h"
#include "game/toolkit/SoundMgr.h"

void RewardObjectController::Init() {
    m_cbExplosionResult = nullptr;
    if (sf_count)
        sf_count->setUp();
}

void RewardObjectController::SetIdle(int m_count) {
    gameObject()->SetActive(true);
    if (sf_count)
        sf_count->setText(m_count);
    if (ani_main && !list_aniName.empty())
        ani_main->Play(list_aniName[0]);
    // Whole tens only: 57 gold lays out 5 coins, and less than 10 lays out none.
    CreateCoins(m_count / 10);
    // Showing the gift again drops a burst still under way: Update then returns early and its
    // result is not called.
    m_bIsExplosion = false;
}

namespace {

// A null or inactive coin counts as at rest, so emptied slots also move to the front of the list,
// where CreateCoins refills them.
bool IsFlying(const engine::GameObject* coin) {
    if (!coin || !coin->activeSelf())
        return false;
    const auto* path = coin->GetComponent<MovePath>();
    return path && path->isPlay;
}

}  // namespace

void RewardObjectController::CreateCoins(int m_count) {
    coinCount = m_count;
    if (col_coin) {
        const float scaleX = col_coin->transform()->localScale().x;
        // Half the collider's radius, with its own x scale divided out: 80 at scale 2 gives 20. A
        // zero scale is taken as 1 to avoid dividing by zero.
        radius = col_coin->radius() * 0.5f / (scaleX != 0.f ? scaleX : 1.f);
    }
    // A coin still on its way to the counter carries gold already credited to
    // the account: it finishes its flight and pays on arrival, and the new set
    // is made of the coins at rest (and new copies where there are too few).
    // The resting coins go to the front, so the set is always the first
    // `coinCount` of the list.
    std::stable_partition(list_coin.begin(), list_coin.end(),
                          [](const engine::Ref<engine::GameObject>& coin) { return !IsFlying(coin.get()); });
    for (auto& coin : list_coin)
        if (coin && !IsFlying(coin.get()))
            coin->SetActive(false);
    if (!origin_coin)
        return;
    for (int i = 0; i < coinCount; ++i) {
        engine::GameObject* coin = i < static_cast<int>(list_coin.size()) ? list_coin[i].get() : nullptr;
        if (coin && IsFlying(coin))
            coin = nullptr;
        if (!coin) {
            coin = engine::Instantiate(origin_coin.get(), origin_coin->transform()->parent());
            coin->transform()->SetLocalScale(engine::Vector3::one());
            if (i < static_cast<int>(list_coin.size()) && !list_coin[i])
                list_coin[i] = coin;
            else
                list_coin.emplace(list_coin.begin() + std::min<size_t>(i, list_coin.size()), coin);
        }
        coin->SetActive(true);
        const float a1 = engine::Random::Range(0.f, 3600.f) * engine::Mathf::Deg2Rad;
        const float r1 = engine::Random::Range(0.f, radius);
        const float a2 = engine::Random::Range(0.f, 3600.f) * engine::Mathf::Deg2Rad;
        const float r2 = engine::Random::Range(0.f, radius);
        // x and y use separate angles and distances, so coins scatter over a square reaching
        // radius each way, not a circle.
        coin->transform()->SetLocalPosition({std::sin(a1) * r1, std::cos(a2) * r2, 0.f});
    }
}

void RewardObjectController::SetExplosion(engine::Delegate<void()> _cbResult) {
    m_cbExplosionResult = std::move(_cbResult);
    if (ani_main && list_aniName.size() > 1)
        ani_main->Play(list_aniName[1]);
    m_bIsExplosion = true;
    if (ptc_exp)
        ptc_exp->Play();
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::InGame_GetCoin, 1.f, false);

    const engine::Vector3 goal = LYUUtils::CanvasPointToWorld(tr_goal.get());
    // The coins may outlive the gift in the air; an arrival after the gift is gone is not heard.
    for (int i = 0; i < coinCount && i < static_cast<int>(list_coin.size()); ++i) {
        engine::GameObject* coin = list_coin[i].get();
        MovePath* path = coin ? coin->GetComponent<MovePath>() : nullptr;
        if (!path)
            continue;
        const float duration = engine::Random::Range(0.8f, 1.3f);
        const float wait = engine::Random::Range(0.f, 0.5f);
        path->StartMove(goal, duration, wait, engine::Bind(this, &RewardObjectController::FinishMoveAction));
    }
}

// Coins hold this method, not the payout itself, so a late coin pays through whatever
// m_cbGoldIncrease is set when it lands.
void RewardObjectController::FinishMoveAction() {
    if (m_cbGoldIncrease)
        m_cbGoldIncrease();
}

void RewardObjectController::Update() {
    if (!m_bIsExplosion)
        return;
    // Without an animation or a second clip there is nothing to wait for, and the result comes on
    // the next Update.
    if (ani_main && list_aniName.size() > 1 && ani_main->IsPlaying(list_aniName[1]))
        return;
    if (m_cbExplosionResult)
        m_cbExplosionResult();
    m_bIsExplosion = false;
    m_cbExplosionResult = nullptr;
}

// Includes coins still flying from an earlier set, so the number can exceed coinCount.
int RewardObjectController::CoinsShown() const {
    int shown = 0;
    for (const auto& coin : list_coin)
        if (coin && coin->activeSelf())
            ++shown;
    return shown;
}
