/*
 * Drives one reward gift through its cycle: SetIdle shows its gold and scattered coins,
 * SetExplosion starts the burst, and frames carry the coins home. Two callbacks are watched apart:
 * m_cbGoldIncrease runs once per arriving coin, the one given to SetExplosion once when the open
 * animation ends. Flying coins outlive the burst, so the tests count frames of 0.125 s to stop
 * between the two ends, and check that list_coin reuses resting coins but not flying ones.
 */
#include <cmath>
#include <string>

#include "EffectsFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/RewardObjectController.h"
#include "game/screens/spriteFont.h"
#include "game/toolkit/MovePath.h"

namespace {

using engine::Vector3;

class RewardObjectTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // After a skip in the base SetUp no prefabs are registered, and the lines below would
        // still dereference go.
        if (IsSkipped())
            return;
        engine::GameObject* go = engine::Prefabs::Instantiate(content::effects::kRewardObjectPath);
        gift = go->GetComponent<RewardObjectController>();
        gift->transform()->SetPosition({3.f, 20.f, 0.f});
        gift->Init();
    }
    // The digit layout shown and the sprite names it shows, rightmost first.
    std::string Shown() const {
        // Reads the first active layout; layout i is the one for i + 1 digits. For 59 gold that is
        // index 1, giving "2: num2_9 num2_5", units first.
        const spriteFont& font = *gift->sf_count;
        for (size_t i = 0; i < font.m_goType.size(); ++i) {
            if (!font.m_goType[i]->activeSelf())
                continue;
            std::string out = std::to_string(i + 1) + ":";
            for (engine::Transform* slot : font.m_goType[i]->transform()->children()) {
                auto* sr = slot->gameObject()->GetComponent<engine::SpriteRenderer>();
                out += " " + (sr->sprite() ? sr->sprite()->name() : std::string("-"));
            }
            return out;
        }
        return "none";
    }
    RewardObjectController* gift = nullptr;
};

TEST_F(RewardObjectTest, IdleShowsTheGoldAndOneCoinForEveryTen) {
    struct Case {
        int gold, coins;
        const char* shown;
    };
    // Counts go up and down, so surplus coins must hide and hidden ones come back.
    const Case cases[] = {
        {9, 0, "1: num2_9"}, {59, 5, "2: num2_9 num2_5"},          {25, 2, "2: num2_5 num2_2"},
        {0, 0, "1: num2_0"}, {130, 13, "3: num2_0 num2_3 num2_1"}, {50, 5, "2: num2_0 num2_5"},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        gift->SetIdle(c.gold);
        EXPECT_EQ(gift->coinCount, c.coins) << c.gold;
        EXPECT_EQ(gift->CoinsShown(), c.coins) << c.gold;
        EXPECT_EQ(Shown(), c.shown) << c.gold;
        EXPECT_TRUE(gift->ani_main->IsPlaying(content::effects::kGiftIdleClip));
        EXPECT_FALSE(gift->m_bIsExplosion);
        // The list grows to the largest count so far: 0, 5, 5, 5, 13, 13 over the cases, so a drop
        // in gold hides coins without shrinking it.
        made = std::max(made, static_cast<size_t>(c.coins));
        EXPECT_EQ(gift->list_coin.size(), made) << "coins are reused, never remade";
    }
    EXPECT_FALSE(gift->origin_coin->activeSelf()) << "the template itself is never shown";
}

TEST_F(RewardObjectTest, CoinsScatterWithinHalfTheCollidersRadiusUnderTheTemplatesParent) {
    gift->col_coin->transform()->SetLocalScale({2.f, 2.f, 1.f});
    gift->SetIdle(200);
    // The collider is scaled by 2, so half its radius is divided by 2 again to compare with the
    // coins' local positions: a radius of 1 would give 0.25.
    const float r = gift->col_coin->radius() * 0.5f / 2.f;
    EXPECT_FLOAT_EQ(gift->radius, r);
    float widest = 0.f;
    for (auto& coin : gift->list_coin) {
        EXPECT_EQ(coin->transform()->parent(), gift->origin_coin->transform()->parent());
        EXPECT_EQ(coin->transform()->localScale(), Vector3::one());
        const Vector3 p = coin->transform()->localPosition();
        EXPECT_LE(std::abs(p.x), r + 1e-5f);
        EXPECT_LE(std::abs(p.y), r + 1e-5f);
        EXPECT_EQ(p.z, 0.f);
        widest = std::max({widest, std::abs(p.x), std::abs(p.y)});
    }
    EXPECT_GT(widest, r * 0.5f) << "spread over the area, not bunched at the centre";
}

TEST_F(RewardObjectTest, TheBurstSendsEveryCoinHomeAndReportsWhenTheAnimationEnds) {
    int gold = 0, ended = 0;
    gift->m_cbGoldIncrease = [&gold] { ++gold; };
    gift->SetIdle(59);
    Frames(3);
    gift->SetExplosion([&ended] { ++ended; });
    EXPECT_TRUE(gift->m_bIsExplosion);
    EXPECT_TRUE(gift->ani_main->IsPlaying(content::effects::kGiftOpenClip));
    EXPECT_TRUE(gift->ptc_exp->IsPlaying());
    for (int i = 0; i < gift->coinCount; ++i) {
        const MovePath* path = gift->list_coin[i]->GetComponent<MovePath>();
        EXPECT_TRUE(path->isPlay);
        EXPECT_GE(path->duration, 0.8f);
        EXPECT_LE(path->duration, 1.3f);
        EXPECT_GE(path->wait, 0.f);
        EXPECT_LE(path->wait, 0.5f);
    }
    Frames(4);  // the open animation is 0.6 s
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(gift->m_bIsExplosion);
    // The frames since the burst add up to 0.5 s; two more reach 0.75 s, past the clip's end.
    Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gift->m_bIsExplosion);
    EXPECT_EQ(gift->m_cbExplosionResult, nullptr);

    // Eighteen frames since the burst make 2.25 s, beyond the longest wait plus duration, 0.5 +
    // 1.3 s.
    Frames(12);  // every flight is over by 1.8 s
    EXPECT_EQ(gold, 5) << "one payment per coin";
    EXPECT_EQ(gift->CoinsShown(), 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(RewardObjectTest, SettingUpTheNextGiftLetsTheFlyingCoinsArrive) {
    int gold = 0;
    gift->m_cbGoldIncrease = [&gold] { ++gold; };
    gift->SetIdle(50);
    // The callback enters SetIdle again while the first five coins fly: they keep their objects,
    // so ten more are made and the list ends at 15.
    gift->SetExplosion([this] { gift->SetIdle(100); });  // as the run controller does
    // Six frames are 0.75 s, past the 0.6 s clip yet before the shortest flight of 0.8 s can land.
    Frames(6);  // the burst is over, the coins are still on their way
    ASSERT_FALSE(gift->m_bIsExplosion);
    EXPECT_EQ(gift->coinCount, 10);
    Frames(12);
    EXPECT_EQ(gold, 5) << "every coin of the first gift pays";
    EXPECT_EQ(gift->CoinsShown(), 10) << "the next gift shows its own coins";
    EXPECT_EQ(gift->list_coin.size(), 15u) << "the flying coins were not taken for the next gift";

    // Once at rest, the coins of the first gift are reused again.
    gift->SetIdle(150);
    EXPECT_EQ(gift->CoinsShown(), 15);
    EXPECT_EQ(gift->list_coin.size(), 15u);
}

TEST_F(RewardObjectTest, InitForgetsAPendingBurstCallback) {
    int ended = 0;
    gift->SetIdle(10);
    gift->SetExplosion([&ended] { ++ended; });
    // Init comes before any frame has advanced the burst; ten frames, 1.25 s, would be ample for
    // the callback to fire if it were still held.
    gift->Init();
    Frames(10);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(gift->m_bIsExplosion);
}

}  // namespace
