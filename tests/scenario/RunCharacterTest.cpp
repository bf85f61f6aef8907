// The character as the landing rules drive it: its look in fever, and the
// fail flight and sinking fall that end a run.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/play/InGameCam.h"
#include "game/play/UnitAnimation.h"
#include "scenario/RunFixture.h"

using Ani = UnitAnimation::UnitAni;

// The shadow goes with idling, not with fever: the third row shows it without fever, the fourth
// hides it in fever.
TEST_F(RunTest, TheCharacterIdlesInItsFeverLookWithItsShadowOnlyDuringFever) {
    StartQuietPlay();
    ActorUnit* unit = mgr->m_scrUnit.get();
    ASSERT_NE(unit, nullptr);
    const struct {
        bool fever;
        Ani asked;
        Ani played;
        bool shadow;
    } cases[] = {
        {true, Ani::idle_normal, Ani::idle_fever, true},
        {true, Ani::idle_ex, Ani::idle_fever, true},
        {false, Ani::idle_normal, Ani::idle_normal, true},
        {true, Ani::jump_normal, Ani::jump_normal, false},
    };
    for (const auto& c : cases) {
        // Set before the animation is asked for, and written directly so that no chain of landings
        // is needed to reach fever.
        mgr->m_bIsFever = c.fever;
        unit->setPlay_Anim(c.asked);
        EXPECT_EQ(unit->m_scrAnim->unitAni(), c.played) << UnitAnimation::StateName(c.asked);
        EXPECT_EQ(unit->m_goShadow->activeSelf(), c.shadow) << UnitAnimation::StateName(c.asked);
    }
}

TEST_F(RunTest, AFailedCharacterFliesOffToItsSideThenSinksThreeTenthsEveryFixedStep) {
    StartQuietPlay();
    ActorUnit* unit = mgr->m_scrUnit.get();
    ASSERT_NE(unit, nullptr);
    // Failure side 1 plays fail_right: the character flies off to the right.
    mgr->setLandingFail(Spawn(), 1);
    // Stopping at the first falling frame lets the x read below stand for the end of the flight.
    ASSERT_TRUE(app->StepUntil([unit] { return unit->IsFalling(); }, 600)) << "the character never fell";

    const float side = mgr->FrontCam()->getSideWorldPos(InGameCam::SideType::Right).x;
    EXPECT_NEAR(unit->m_trnRoot->localPosition().x, 0.7f * side, 0.25f)
        << "the fail flight ends near 0.7 of the side";

    // The sinking keeps its pace after the run has left play.
    bool leftPlay = false;
    int sunkSteps = 0;
    for (int frame = 0; frame < 30 && unit->IsFalling(); ++frame) {
        const float y0 = unit->transform()->localPosition().y;
        const float t0 = engine::Time::fixedTime();
        app->Step(1);
        // The frame that ends the fall is left out, as it may have sunk for only part of its
        // steps.
        if (!unit->IsFalling())
            break;
        // A frame of 1/60 s is shorter than a 0.02 s step, so some frames run no step and must
        // sink by 0. Rounding matters: a quotient of 0.9999 would be cut to 0 by the cast alone.
        const int steps =
            static_cast<int>(std::lround((engine::Time::fixedTime() - t0) / engine::Time::fixedDeltaTime()));
        EXPECT_NEAR(y0 - unit->transform()->localPosition().y, 0.3f * static_cast<float>(steps), 1e-4f)
            << "frame " << frame;
        sunkSteps += steps;
        leftPlay = leftPlay || GLOBAL::eInGameState != ED::InGameState::Play;
    }
    // Keeps the loop from passing with little or nothing measured: 30 frames are half a second,
    // about 25 steps.
    EXPECT_GE(sunkSteps, 10);
    EXPECT_TRUE(leftPlay) << "the run never left play while the character sank";
}
