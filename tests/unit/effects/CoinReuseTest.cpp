#include "../ui/UiFixture.h"
#include "game/play/RewardObjectController.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/MovePath.h"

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

// SetIdle again while the last explosion's coins are in the air: those
// coins carry gold already credited, so they finish their flight and pay
// once each; the new gift shows coins of its own, which sit still.
TEST_F(UiTest, RewardCoinsOfTheNextGiftSitStillWhileTheLastOnesArrive) {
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
    Frame(3);             // coins leave (or wait to leave)
    reward->SetIdle(30);  // the next gift: its coins shown scattered
    ASSERT_EQ(reward->coinCount, 3);
    std::vector<GameObject*> next;
    std::vector<Vector3> at;
    for (int i = 0; i < reward->coinCount; ++i) {
        next.push_back(reward->list_coin[static_cast<size_t>(i)].get());
        at.push_back(next.back()->transform()->localPosition());
        EXPECT_FALSE(next.back()->GetComponent<MovePath>()->isPlay) << "coin " << i << " is still flying";
    }
    Frame(150);
    EXPECT_EQ(gold, 3) << "every coin of the opened gift pays once";
    EXPECT_EQ(reward->CoinsShown(), 3) << "the next gift's coins flew off and hid themselves";
    for (size_t i = 0; i < next.size(); ++i) {
        EXPECT_TRUE(next[i]->activeSelf()) << "coin " << i;
        EXPECT_EQ(next[i]->transform()->localPosition(), at[i]) << "coin " << i << " moved";
    }
}
