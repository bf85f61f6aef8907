/*
 * Checks how the effect pool hands out, reuses and stops effects. A test asks the pool for a kind,
 * starts the effect it gets with one of the SetEffect forms, and runs frames until the effect
 * closes by itself. The isInit flag ties these steps together: an effect is busy while it is set,
 * and a request gives a free copy or makes a new one when none is free.
 */
#include <set>

#include "EffectsFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "game/toolkit/EffectBestScore.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/EffectJumpFinish.h"
#include "game/toolkit/EffectPerfectJump.h"
#include "game/toolkit/EffectPiece.h"

namespace {

using engine::Vector3;

TEST_F(EffectsTest, TheSceneFindsItsPoolAndEachKindMakesItsOwnClass) {
    BEGIEffectManager* pool = MakePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(BEGIEffectManager::Instance(), pool);

    EXPECT_NE(dynamic_cast<EffectGatCoin*>(pool->GetEffect(Type::EFFECT_GET_COIN)), nullptr);
    EXPECT_NE(dynamic_cast<EffectBestScore*>(pool->GetEffect(Type::EFFECT_BESTSCORE)), nullptr);
    EXPECT_NE(dynamic_cast<EffectJumpFinish*>(pool->GetEffect(Type::EFFECT_JUMPFINISH)), nullptr);
    EXPECT_NE(dynamic_cast<EffectPerfectJump*>(pool->GetEffect(Type::EFFECT_PERFECTJUMP)), nullptr);
    EXPECT_NE(dynamic_cast<EffectPiece*>(pool->GetEffect(Type::EFFECT_PIECEOBJECT)), nullptr);
    // NONE and COUNT are not kinds of effect, so both give null and the dictionary stays at five
    // lists.
    EXPECT_EQ(pool->GetEffect(Type::NONE), nullptr);
    EXPECT_EQ(pool->GetEffect(Type::COUNT), nullptr);
    EXPECT_EQ(pool->dic_effects.Count(), 5u);
}

TEST_F(EffectsTest, AskingWithoutPlayingHandsOutTheSameFreeEffect) {
    BEGIEffectManager* pool = MakePool();
    // Asking does not reserve. An effect becomes busy in SetEffect, so a caller must start it
    // before asking for another of the same kind.
    Effect* a = pool->GetEffect(Type::EFFECT_JUMPFINISH);
    Effect* b = pool->GetEffect(Type::EFFECT_JUMPFINISH);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->isInit);
    EXPECT_EQ(pool->dic_effects.Item(Type::EFFECT_JUMPFINISH).size(), 1u);
}

TEST_F(EffectsTest, CopiesAreChildrenOfThePoolWithUnitScaleAndNoTurn) {
    BEGIEffectManager* pool = MakePool();
    // The template turned and scaled in the scene: the copy is not.
    engine::Transform* origin = pool->list_origin[static_cast<size_t>(Type::EFFECT_PIECEOBJECT)]->transform();
    origin->SetLocalScale({2.f, 2.f, 1.f});
    origin->SetLocalEulerAngles({0.f, 0.f, 30.f});
    Effect* e = pool->GetEffect(Type::EFFECT_PIECEOBJECT);
    EXPECT_EQ(e->transform()->parent(), pool->transform());
    EXPECT_EQ(e->transform()->localScale(), Vector3::one());
    // A copy that kept the template's 30 degree turn would show a z well away from zero.
    EXPECT_NEAR(e->transform()->localRotation().z, 0.f, 1e-6f);
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
}

TEST_F(EffectsTest, TwoCoinsInOneSecondAreTwoEffectsAndTheFirstIsReusedAfterwards) {
    BEGIEffectManager* pool = MakePool();
    Effect* first = pool->GetEffect(Type::EFFECT_GET_COIN);
    // The callback argument picks the form the coin effect answers to; an empty function is
    // accepted.
    first->SetEffect(Vector3(0, 0, 0), std::function<void()>());
    Frames(4);  // half a second
    Effect* second = pool->GetEffect(Type::EFFECT_GET_COIN);
    EXPECT_NE(second, first);
    second->SetEffect(Vector3(1, 0, 0), std::function<void()>());
    EXPECT_TRUE(first->isInit);
    EXPECT_TRUE(second->isInit);

    // Three more seconds: the first coin has then had 3.5 s and the second 3 s.
    Frames(24);  // both have closed
    EXPECT_FALSE(first->isInit);
    EXPECT_FALSE(second->isInit);
    // With both free again the earlier copy is handed out, and asking adds nothing to the list.
    EXPECT_EQ(pool->GetEffect(Type::EFFECT_GET_COIN), first);
    EXPECT_EQ(pool->dic_effects.Item(Type::EFFECT_GET_COIN).size(), 2u) << "nothing made, nothing destroyed";
}

TEST_F(EffectsTest, ThePoolGrowsToTheMostBusyAtOnceForEachKind) {
    BEGIEffectManager* pool = MakePool();
    std::set<Effect*> seen;
    for (int i = 0; i < 4; ++i) {
        Effect* e = pool->GetEffect(Type::EFFECT_JUMPFINISH);
        // Started before the next request, so each turn of the loop finds all earlier copies busy
        // and needs a new one.
        e->SetEffect(ED::ObjectColor::RED, Vector3(float(i), 0, 0));
        seen.insert(e);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(pool->dic_effects.Item(Type::EFFECT_PERFECTJUMP).empty()) << "other kinds are left alone";
    // 2.5 s, enough for all four to close. Three are then started out of four free ones, so the
    // list stays at four.
    Frames(20);
    for (int i = 0; i < 3; ++i)
        pool->GetEffect(Type::EFFECT_JUMPFINISH)->SetEffect(ED::ObjectColor::BLUE, Vector3());
    EXPECT_EQ(pool->dic_effects.Item(Type::EFFECT_JUMPFINISH).size(), 4u);
}

TEST_F(EffectsTest, StoppingAKindFreesItsBusyEffectsAtOnce) {
    BEGIEffectManager* pool = MakePool();
    auto* ring = dynamic_cast<EffectPerfectJump*>(pool->GetEffect(Type::EFFECT_PERFECTJUMP));
    ring->SetEffect(Vector3(), true);
    Effect* dust = pool->GetEffect(Type::EFFECT_JUMPFINISH);
    dust->SetEffect(ED::ObjectColor::RED, Vector3());
    Frames(1);
    // Without this check the stopped state below could pass for a ring that had never started.
    ASSERT_TRUE(ring->ptc_main->IsPlaying() || ring->ptc_main->IsAlive());

    // The stop takes effect within the call, as no frame runs before the checks. The dust is of
    // another kind and stays busy.
    pool->EffectAllStop(Type::EFFECT_PERFECTJUMP);
    EXPECT_FALSE(ring->isInit);
    EXPECT_FALSE(ring->ptc_main->IsPlaying());
    EXPECT_FALSE(ring->ptc_line->IsPlaying());
    EXPECT_TRUE(dust->isInit);
    EXPECT_EQ(pool->GetEffect(Type::EFFECT_PERFECTJUMP), ring);
}

TEST_F(EffectsTest, AFormThatDoesNotFitTheEffectLeavesItFree) {
    BEGIEffectManager* pool = MakePool();
    Effect* dust = pool->GetEffect(Type::EFFECT_JUMPFINISH);
    dust->SetEffect(Vector3(3, 3, 0));  // the best-score form
    dust->SetEffect(Vector3(3, 3, 0), true);
    dust->SetEffect(Vector3(3, 3, 0), std::function<void()>());
    EXPECT_FALSE(dust->isInit);
    Effect* coin = pool->GetEffect(Type::EFFECT_GET_COIN);
    // The dust takes a colour and a position, the coin a position and a callback; each ignores the
    // other's form and stays free to be handed out.
    coin->SetEffect(ED::ObjectColor::RED, Vector3());
    EXPECT_FALSE(coin->isInit);
}

}  // namespace
