#pragma once
#include <cstdint>
#include <optional>

#include "game/base/ED.h"

// What one landing on a box is worth. A pure rule: the run controller applies
// the result to the run (score, gauge, counters, gold, sound).
struct LandingValue {
    bool bIsPerfect = false;
    // Added to the score on top of the one point every landing earns.
    int32_t nBonus = 0;
    int32_t nPoints = 1;
    int32_t nFeverGageAfter = 0;
    int32_t nPerfectCountAfter = 0;
    int32_t nGold = 0;
    // The perfect landing's own sound; a plain landing has none of its own.
    std::optional<ED::SoundType> sound;
};

struct LandingRules {
    // A box this close to the one beneath it (centre to centre) is a perfect landing.
    static constexpr float kPerfectTolerance = 0.3f;
    // The gauge a perfect landing outside fever adds, above the chain before it.
    static constexpr int32_t kPerfectGageBase = 5;
    static constexpr int32_t kFeverBonus = 5;
    // The perfect sounds rise with the chain up to the eighth.
    static constexpr int32_t kPerfectSoundSteps = 7;
};

// nFloor: the floor landed on (1 = the lowest box); fOffset: the horizontal
// distance of the box from the one beneath it; bForcePerfect: the test mode
// that counts every landing as perfect; nPerfectCount: perfect landings in a
// row before this one, outside fever.
LandingValue ValueOfLanding(int32_t nFloor, float fOffset, bool bForcePerfect, bool bIsFever,
                            int32_t nPerfectCount, int32_t nFeverGage);
