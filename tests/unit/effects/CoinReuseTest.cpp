#include "../ui/UiFixture.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/MovePath.h"
#include "game/toolkit/RewardObjectController.h"

using namespace engine;

// A coin effect is free again while its coin may still be flying: reused at
// that moment, the new coin is hidden by the old flight's arrival.
TEST_F(UiTest, CoinEffectFreeOnlyAfterItsFlightLanded) {
    for (double fps : {60.0, 30.0, 45.0}) {
        Engine::Reset();
        Canvas* canvas = MakeCanvas();
        RectTransform* goal = MakeRect("GoldIcon", canvas->transform(), {80, 80}, {400, 800});
        GameObject* fx = GameObject::Create("EffectGetCoin");
        GameObject* coin = GameObject::Create("Coin", fx->transform());
        auto* path = coin->AddComponent<MovePath>();
        auto* effect = fx->AddComponent<EffectGatCoin>();
        effect->obj_coin = coin;
        effect->rt_goal = goal;
        int arrived = 0;
        effect->PlayEffect({0, 0, 0}, [&] { ++arrived; });
        int frames = 0;
        while (effect->isInit && frames < 600) {
            Engine::Frame(1.0 / fps);
            ++frames;
        }
        ASSERT_FALSE(effect->isInit);
        EXPECT_FALSE(path->isPlay) << "fps " << fps << ": the effect is free while its coin still flies";
        EXPECT_EQ(arrived, 1) << "fps " << fps;
        // Reuse now, as the pool would.
        int arrived2 = 0;
        effect->PlayEffect({0, 0, 0}, [&] { ++arrived2; });
        Engine::Frame(1.0 / fps);
        Engine::Frame(1.0 / fps);
        EXPECT_TRUE(coin->activeSelf()) << "fps " << fps << ": the reused effect's coin was hidden";
        EXPECT_EQ(arrived, 1) << "fps " << fps;
        for (int i = 0; i < 600 && effect->isInit; ++i)
            Engine::Frame(1.0 / fps);
        for (int i = 0; i < 120; ++i)
            Engine::Frame(1.0 / fps);
        EXPECT_EQ(arrived2, 1) << "fps " << fps << ": the second coin's gold never arrived";
    }
}

// SetIdle again while the last explosion's coins are in the air: the coins
// shown at the new gift must sit still, not finish the old flight.
TEST_F(UiTest, RewardCoinsReshownDoNotResumeOldFlight) {
    GameObject* gift = GameObject::Create("Gift");
    GameObject* origin = GameObject::Create("CoinOrigin", gift->transform());
    origin->AddComponent<MovePath>();
    origin->SetActive(false);
    auto* reward = gift->AddComponent<RewardObjectController>();
    reward->origin_coin = origin;
    int gold = 0;
    reward->m_cbGoldIncrease = [&] { ++gold; };
    reward->SetIdle(30);
    ASSERT_EQ(reward->CoinsShown(), 3);
    reward->SetExplosion(nullptr);
    Frame(3);  // coins leave (or wait to leave)
    reward->SetIdle(30);  // the next gift: coins hidden, then shown scattered
    const int goldAtIdle = gold;
    std::vector<Vector3> at;
    for (auto& c : reward->list_coin)
        at.push_back(c->transform()->localPosition());
    Frame(150);
    EXPECT_EQ(gold, goldAtIdle) << "idle coins finished the old flight and paid gold";
    EXPECT_EQ(reward->CoinsShown(), 3) << "idle coins flew off and hid themselves";
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(reward->list_coin[i]->transform()->localPosition(), at[i]) << "coin " << i << " moved";
}
