// What a landing is worth: perfect or not, the chain, fever, the gold reward
// and the best-score marker, on the real scene with boxes placed by hand.
#include <cmath>
#include <optional>

#include "engine/core/Transform.h"
#include "game/play/RewardObjectController.h"
#include "game/play/UI_InGame.h"
#include "game/toolkit/SoundMgr.h"
#include "scenario/RunFixture.h"

namespace {

struct OffsetCase {
    float offset;
    bool perfect;
};

// Which perfect-landing sound plays, if any: every one is stopped before a
// landing so only that landing's sound can be playing after it.
void StopPerfectSounds() {
    SoundMgr* sound = SoundMgr::Instance();
    for (int i = 0; i < 8; ++i)
        sound->setStop_FX(static_cast<ED::SoundType>(static_cast<int>(ED::SoundType::Jump_Perfect_01) + i));
}
std::optional<int> PlayingPerfectSound() {
    SoundMgr* sound = SoundMgr::Instance();
    std::optional<int> found;
    for (int i = 0; i < 8; ++i)
        if (sound->IsPlay_FX(
                static_cast<ED::SoundType>(static_cast<int>(ED::SoundType::Jump_Perfect_01) + i)))
            found = i + 1;
    return found;
}

}  // namespace

TEST_F(RunTest, TheFirstBoxIsNeverPerfectEvenDeadCentre) {
    StartQuietPlay();
    LandAt(0.f);
    EXPECT_FALSE(mgr->m_bIsPerfect);
    EXPECT_EQ(mgr->m_nCurScore, 1);
    EXPECT_EQ(mgr->m_nFeverGage, 1);
    EXPECT_EQ(mgr->m_nPerfectCount, 0);
    EXPECT_FALSE(mgr->getBoxItem(1)->IsPerfect());
}

TEST_F(RunTest, PerfectMeansStrictlyWithinThreeTenthsOfTheBoxBelow) {
    const OffsetCase cases[] = {{0.f, true},   {0.29f, true},  {-0.29f, true},
                                {0.3f, false}, {-0.3f, false}, {0.75f, false}};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.offset);
        mgr->setReady();
        StartQuietPlay();
        LandAt(0.f);
        BoxItem* box = SpawnAt(c.offset);
        Land(box);
        EXPECT_EQ(mgr->m_bIsPerfect, c.perfect);
        EXPECT_EQ(mgr->m_nPerfectCount, c.perfect ? 1 : 0);
        EXPECT_EQ(box->IsPerfect(), c.perfect);
        EXPECT_EQ(mgr->getBoxItem(1)->IsPerfect(), c.perfect);
        // A perfect landing squares the box up over the one below; a normal one leaves it.
        EXPECT_FLOAT_EQ(WorldX(box), c.perfect ? 0.f : c.offset);
    }
}

TEST_F(RunTest, PerfectChainScoresGrowToFourBonusAndTheGaugeByFivePlusTheChain) {
    StartQuietPlay();
    ASSERT_NE(SoundMgr::Instance()->Clip(ED::SoundType::Jump_Perfect_08), nullptr)
        << "no perfect sounds loaded";
    LandAt(0.f);
    // Landing k of the chain (1-based): points, gauge gain, sound number.
    struct Step {
        int points, gauge, sound;
    };
    const Step chain[] = {{1, 5, 1},  {2, 6, 2},  {3, 7, 3},  {4, 8, 4},  {4, 9, 5},
                          {5, 10, 6}, {5, 11, 7}, {5, 12, 8}, {5, 13, 8}, {5, 14, 8}};
    int k = 0;
    for (const Step& s : chain) {
        SCOPED_TRACE(++k);
        const int score = mgr->m_nCurScore;
        const int gauge = mgr->m_nFeverGage;
        StopPerfectSounds();
        LandAt(0.f);
        ASSERT_TRUE(mgr->m_bIsPerfect);
        EXPECT_EQ(mgr->m_nCurScore - score, s.points);
        EXPECT_EQ(mgr->m_nFeverGage - gauge, s.gauge);
        EXPECT_EQ(mgr->m_nPerfectCount, k);
        EXPECT_EQ(PlayingPerfectSound(), s.sound);
        EXPECT_FALSE(mgr->IsFever());
    }
    EXPECT_EQ(mgr->m_nFeverGage, 1 + 95);
}

TEST_F(RunTest, ANormalLandingBreaksTheChainAndRaisesTheGaugeByOne) {
    StartQuietPlay();
    LandAll({0.f, 0.f, 0.f, 0.f});  // three perfect in a row
    ASSERT_EQ(mgr->m_nPerfectCount, 3);
    const int gauge = mgr->m_nFeverGage;
    const int score = mgr->m_nCurScore;
    LandAt(0.5f);
    EXPECT_FALSE(mgr->m_bIsPerfect);
    EXPECT_EQ(mgr->m_nPerfectCount, 0);
    EXPECT_EQ(mgr->m_nFeverGage, gauge + 1);
    EXPECT_EQ(mgr->m_nCurScore, score + 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(mgr->getBoxItem(i)->IsPerfect()) << "box " << i << " still in the broken chain";
    // The chain starts again from nothing: no bonus, the smallest gauge gain.
    LandAt(0.5f);
    EXPECT_TRUE(mgr->m_bIsPerfect);
    EXPECT_EQ(mgr->m_nCurScore, score + 2);
    EXPECT_EQ(mgr->m_nFeverGage, gauge + 1 + 5);
    EXPECT_TRUE(mgr->getBoxItem(5)->IsPerfect());
    EXPECT_TRUE(mgr->getBoxItem(6)->IsPerfect());
    EXPECT_FALSE(mgr->getBoxItem(4)->IsPerfect());
}

TEST_F(RunTest, FeverStartsAtAFullGaugeAndEndsAfterEightPerfectLandings) {
    StartQuietPlay();
    // Gauge after the first box and ten perfect landings: 1 + (5 + … + 14) = 96.
    LandAll(std::vector<float>(11, 0.4f));
    ASSERT_EQ(mgr->m_nFeverGage, 96);
    ASSERT_FALSE(mgr->IsFever());
    LandAt(0.4f);  // +15: 111
    ASSERT_TRUE(mgr->IsFever());
    EXPECT_EQ(mgr->m_nFeverGage, 0);
    EXPECT_EQ(mgr->m_nPerfectCount, 0);
    EXPECT_FLOAT_EQ(mgr->getFeverPosX(), mgr->getBoxItem(12)->transform()->localPosition().x);

    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const int score = mgr->m_nCurScore;
        ASSERT_TRUE(mgr->IsFever());
        LandAt(0.4f);
        EXPECT_EQ(mgr->m_nCurScore - score, 6);
        EXPECT_EQ(mgr->m_nFeverGage, 0);
        EXPECT_EQ(mgr->m_nPerfectCount, 0);  // the chain outside fever does not grow in fever
    }
    EXPECT_FALSE(mgr->IsFever());
    EXPECT_EQ(mgr->m_nFeverCount, 0);
    // After fever the chain and its bonus start from the bottom again.
    const int score = mgr->m_nCurScore;
    LandAt(0.4f);
    EXPECT_EQ(mgr->m_nCurScore - score, 1);
    EXPECT_EQ(mgr->m_nFeverGage, 5);
}

TEST_F(RunTest, ANormalLandingInFeverEndsItAndEmptiesTheGauge) {
    StartQuietPlay();
    LandAll(std::vector<float>(12, 0.f));
    ASSERT_TRUE(mgr->IsFever());
    LandAt(0.f);
    LandAt(1.0f);
    EXPECT_FALSE(mgr->IsFever());
    EXPECT_EQ(mgr->m_nFeverGage, 0);  // emptied, not one more
    EXPECT_EQ(mgr->m_nFeverCount, 0);
}

TEST_F(RunTest, DuringFeverBoxesStopAtTheFeverXFromEitherSide) {
    StartQuietPlay();
    LandAll(std::vector<float>(12, 0.6f));
    ASSERT_TRUE(mgr->IsFever());
    const float feverX = mgr->getFeverPosX();
    bool seen[2] = {false, false};
    for (int i = 0; i < 12 && !(seen[0] && seen[1]); ++i) {
        BoxItem* box = Spawn();
        ASSERT_NE(box, nullptr);
        seen[static_cast<int>(box->MoveDir())] = true;
        EXPECT_FLOAT_EQ(box->m_fLastPosX, feverX);
        int steps = 0;
        while (box->IsMove() && ++steps < 1000)
            box->processFiexdUpdate(engine::Time::fixedDeltaTime());
        EXPECT_FALSE(box->IsMove());
        EXPECT_FLOAT_EQ(box->transform()->localPosition().x, feverX);
        EXPECT_TRUE(InState(ED::InGameState::Play)) << "a box in fever failed the run";
        // Out of the way, so the next box of this floor-less test is alone.
        box->setColStopMove();
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the spawn never used one of the sides";
}

TEST_F(RunTest, ABoxThatRunsPastTheEdgeFailsTheRunOnItsOwnSide) {
    // A box moving right fails with side 0, one moving left with side 1.
    for (ED::DirectionType dir : {ED::DirectionType::Right, ED::DirectionType::Left}) {
        SCOPED_TRACE(static_cast<int>(dir));
        mgr->setReady();
        StartQuietPlay();
        BoxItem* box = nullptr;
        for (int i = 0; i < 40 && !box; ++i) {
            BoxItem* b = Spawn();
            if (b->MoveDir() == dir)
                box = b;
            else
                b->setColStopMove();
        }
        ASSERT_NE(box, nullptr);
        float lastX = box->transform()->position().x;
        int steps = 0;
        while (InState(ED::InGameState::Play) && ++steps < 1000) {
            lastX = box->transform()->position().x;
            box->processFiexdUpdate(engine::Time::fixedDeltaTime());
        }
        ASSERT_TRUE(InState(ED::InGameState::Result));
        EXPECT_EQ(mgr->m_nFailDir, dir == ED::DirectionType::Right ? 0 : 1);
        EXPECT_FALSE(box->IsMove());
        EXPECT_TRUE(box->IsCol());
        // It failed in the step that took it over the line, not before.
        EXPECT_LE(std::fabs(lastX), BoxItem::kPassLimitX);
        EXPECT_GT(std::fabs(box->transform()->position().x), BoxItem::kPassLimitX);
    }
}

TEST_F(RunTest, ABoxStandsStillWhileTheRunIsNotInPlay) {
    StartQuietPlay();
    BoxItem* box = Spawn();
    const float x = box->transform()->position().x;
    GLOBAL::eInGameState = ED::InGameState::Ready;
    for (int i = 0; i < 10; ++i)
        box->processFiexdUpdate(engine::Time::fixedDeltaTime());
    EXPECT_FLOAT_EQ(box->transform()->position().x, x);
    EXPECT_TRUE(box->IsMove());
    GLOBAL::eInGameState = ED::InGameState::Play;
    box->processFiexdUpdate(engine::Time::fixedDeltaTime());
    EXPECT_NE(box->transform()->position().x, x);
}

namespace {
struct RewardCase {
    const char* what;
    int score;      // before the landing
    int threshold;  // the next payout
    int chain;      // perfect landings in a row before it; -1: a normal landing
    int payout;     // gold paid by the reward object
    int next;       // the threshold after the landing
};
}  // namespace

TEST_F(RunTest, TheRewardObjectPaysATenthOfItsThresholdOncePerLanding) {
    const RewardCase cases[] = {
        {"reaching 50", 49, 50, -1, 5, 100},
        {"jumping past 50 on a bonus", 47, 50, 5, 5, 100},
        {"reaching 100", 99, 100, -1, 10, 150},
        {"short of it", 48, 50, -1, 0, 50},
        {"two thresholds behind: one per landing", 149, 50, -1, 5, 100},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        mgr->setReady();
        StartQuietPlay();
        LandAt(0.f);
        mgr->m_nCurScore = c.score;
        mgr->m_nReward50_Value = c.threshold;
        mgr->m_nPerfectCount = c.chain < 0 ? 0 : c.chain;
        const int gold = Account::Instance()->GOLD();
        LandAt(c.chain < 0 ? 1.0f : 0.f);
        ASSERT_EQ(mgr->m_bIsPerfect, c.chain >= 0);
        EXPECT_EQ(Account::Instance()->GOLD() - gold, c.payout + (c.chain >= 0 ? 1 : 0));
        EXPECT_EQ(mgr->m_nReward50_Value, c.next);
    }
}

// The gift's gold goes to the account at the landing and to the counter one
// coin at a time; the gift is set up again for the next threshold while its
// coins are still in the air, and they must all arrive.
TEST_F(RunTest, TheRewardObjectsCoinsAllReachTheCounter) {
    ASSERT_TRUE(mgr->m_scrUI);
    StartQuietPlay();
    LandAt(0.f);
    mgr->m_nCurScore = 49;
    app->Step(5);
    ASSERT_EQ(mgr->m_scrUI->getTextGold(), Account::Instance()->GOLD());
    const int gold = Account::Instance()->GOLD();
    LandAt(1.0f);  // 50, a normal landing: only the gift pays
    ASSERT_EQ(Account::Instance()->GOLD(), gold + 5);
    ASSERT_TRUE(app->StepUntil(
        [this] { return mgr->m_nReward50_Value == 100 && mgr->m_scrReward50->m_bIsExplosion; }, 600))
        << "the gift never opened";
    ASSERT_TRUE(app->StepUntil([this] { return !mgr->m_scrReward50->m_bIsExplosion; }, 120));
    app->Step(180);  // 3 s after the gift was set up again
    EXPECT_EQ(mgr->m_scrUI->getTextGold(), Account::Instance()->GOLD());
    EXPECT_EQ(mgr->m_scrReward50->coinCount, 10) << "the next gift has its own coins";
}

TEST_F(RunTest, TheRewardObjectComesDownOnlyInTheLastSixPoints) {
    ASSERT_TRUE(mgr->m_trnReward50_Move);
    StartQuietPlay();
    LandAt(0.f);
    mgr->m_nCurScore = 42;
    LandAt(1.0f);  // 43: seven short
    app->Step(30);
    EXPECT_FLOAT_EQ(mgr->m_trnReward50_Move->localPosition().y, 0.f);
    LandAt(0.f);  // 44: six short
    app->Step(30);
    EXPECT_LT(mgr->m_trnReward50_Move->localPosition().y, -0.1f);
}

TEST_F(RunTest, TheBestScoreMarkerWaitsForAStoredBest) {
    ASSERT_TRUE(mgr->m_trnBestScore_Move);
    // Without a best score nothing is near it, whatever the score does.
    Account::Instance()->m_nBestScore = 0;
    StartQuietPlay();
    BuildStack(8);
    app->Step(30);
    EXPECT_FLOAT_EQ(mgr->m_trnBestScore_Move->localPosition().y, 0.f);
    EXPECT_FALSE(mgr->m_bIsBestScoreRenewal);

    // With a best of 10 the marker comes down from 4 on and is passed at 11.
    Account::Instance()->m_nBestScore = 10;
    mgr->setReady();
    StartQuietPlay();
    BuildStack(3);
    app->Step(30);
    EXPECT_FLOAT_EQ(mgr->m_trnBestScore_Move->localPosition().y, 0.f);
    BuildStack(1);
    app->Step(30);
    EXPECT_LT(mgr->m_trnBestScore_Move->localPosition().y, -0.1f);
    EXPECT_FALSE(mgr->m_bIsBestScoreRenewal);
    BuildStack(7);
    EXPECT_TRUE(mgr->m_bIsBestScoreRenewal);
}

TEST_F(RunTest, TheGradeMovesUpOnlyPastEachThreshold) {
    const struct {
        int score;
        int grade;
    } cases[] = {{0, 0},   {30, 0},  {31, 1},  {90, 1},  {91, 2},
                 {150, 2}, {151, 3}, {210, 3}, {211, 4}, {100000, 4}};
    for (const auto& c : cases) {
        mgr->m_nCurScore = c.score;
        EXPECT_EQ(mgr->GetGrade(), c.grade) << "score " << c.score;
    }
}
