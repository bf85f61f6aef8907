#include "game/play/LandingValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Score bonus of a perfect landing outside fever, by the perfect landings in a row before it.
int32_t PerfectBonus(int32_t nPerfectCount) {
    static constexpr int32_t kBonus[] = {0, 1, 2, 3, 3};
    return nPerfectCount < 0 ? 0 : nPerfectCount < 5 ? kBonus[nPerfectCount] : 4;
}

}  // namespace

LandingValue ValueOfLanding(int32_t nFloor, float fOffset, bool bForcePerfect, bool bIsFever,
                            int32_t nPerfectCount, int32_t nFeverGage) {
    LandingValue v;
    // The first box has nothing beneath it to line up with.
    v.bIsPerfect = (nFloor > 1 && std::fabs(fOffset) < LandingRules::kPerfectTolerance) || bForcePerfect;
    if (!v.bIsPerfect) {
        // A plain landing feeds the gauge by one, and ends a fever with the gauge emptied.
        v.nFeverGageAfter = bIsFever ? 0 : nFeverGage + 1;
        v.nPerfectCountAfter = 0;
    } else if (bIsFever) {
        v.nBonus = LandingRules::kFeverBonus;
        v.nFeverGageAfter = nFeverGage;
        v.nPerfectCountAfter = nPerfectCount;
        v.sound = ED::SoundType::Jump_Fever;
        v.nGold = 1;
    } else {
        v.nBonus = PerfectBonus(nPerfectCount);
        v.nFeverGageAfter = nFeverGage + nPerfectCount + LandingRules::kPerfectGageBase;
        v.nPerfectCountAfter = nPerfectCount + 1;
        v.sound = static_cast<ED::SoundType>(static_cast<int>(ED::SoundType::Jump_Perfect_01) +
                                             std::min(nPerfectCount, LandingRules::kPerfectSoundSteps));
        v.nGold = 1;
    }
    v.nPoints = v.nBonus + 1;
    return v;
}
