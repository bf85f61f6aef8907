/*
 * Checks the scoring of a single landing as a pure table: each row gives the state before the
 * landing and the full result expected after it. Nothing carries over between rows, so a chain is
 * tested by passing in its length.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/play/LandingValue.h"

namespace {

using SoundType = ED::SoundType;

struct Case {
    const char* what;
    int floor;
    // Signed distance. A landing is perfect when its size is below 0.3, except on floor 1, where
    // only forcePerfect makes it so.
    float offset;
    bool forcePerfect;
    bool fever;
    // Length of the chain before this landing. Outside fever a perfect landing adds 5 plus this to
    // the gauge: with 4, 30 becomes 39.
    int perfectCount;
    int gage;
    // Expected.
    bool perfect;
    // Includes the bonus: one point plus nBonus.
    int points;
    int bonus;
    int gageAfter;
    int perfectCountAfter;
    int gold;
    // Empty means that no sound may be returned, as for plain landings.
    std::optional<SoundType> sound;
};

const Case kCases[] = {
    {"first box lined up with the ground still counts plain",
     1,
     0.f,
     false,
     false,
     0,
     0,
     false,
     1,
     0,
     1,
     0,
     0,
     {}},
    {"plain landing feeds the gauge by one", 5, 0.8f, false, false, 3, 40, false, 1, 0, 41, 0, 0, {}},
    {"just inside the tolerance", 5, 0.29f, false, false, 0, 10, true, 1, 0, 15, 1, 1,
     SoundType::Jump_Perfect_01},
    {"on the tolerance is plain", 5, 0.3f, false, false, 2, 10, false, 1, 0, 11, 0, 0, {}},
    {"a box off to the left by the same counts", 5, -0.1f, false, false, 1, 10, true, 2, 1, 16, 2, 1,
     SoundType::Jump_Perfect_02},
    {"chain of four: bonus three", 9, 0.f, false, false, 4, 30, true, 4, 3, 39, 5, 1,
     SoundType::Jump_Perfect_05},
    {"long chain: bonus four, the sound stops rising", 20, 0.f, false, false, 9, 60, true, 5, 4, 74, 10, 1,
     SoundType::Jump_Perfect_08},
    {"fever perfect: five on top, gauge and chain stand", 30, 0.f, false, true, 0, 0, true, 6, 5, 0, 0, 1,
     SoundType::Jump_Fever},
    {"plain landing in fever empties the gauge", 30, 1.f, false, true, 0, 7, false, 1, 0, 0, 0, 0, {}},
    {"forced perfect on the first box", 1, 2.f, true, false, 0, 0, true, 1, 0, 5, 1, 1,
     SoundType::Jump_Perfect_01},
};

TEST(LandingValueTest, WhatALandingIsWorth) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const LandingValue v =
            ValueOfLanding(c.floor, c.offset, c.forcePerfect, c.fever, c.perfectCount, c.gage);
        EXPECT_EQ(v.bIsPerfect, c.perfect);
        EXPECT_EQ(v.nPoints, c.points);
        EXPECT_EQ(v.nBonus, c.bonus);
        EXPECT_EQ(v.nFeverGageAfter, c.gageAfter);
        EXPECT_EQ(v.nPerfectCountAfter, c.perfectCountAfter);
        EXPECT_EQ(v.nGold, c.gold);
        EXPECT_EQ(v.sound, c.sound);
    }
}

}  // namespace
