#pragma once
#include <cstdint>

#include "game/base/ED.h"

// One spawn pattern: which it is, the grades it may be picked in (bit g set =
// allowed at grade g) and how many boxes it governs.
class BoxPatternData {
public:
    BoxPatternData() = default;
    BoxPatternData(ED::BoxPattern _pattern, uint8_t _patternGrade, int32_t _patternCount)
        : pattern(_pattern), patternGrade(_patternGrade), patternCount(_patternCount) {}

    ED::BoxPattern pattern = ED::BoxPattern::None;
    uint8_t patternGrade = 0;
    int32_t patternCount = 0;

    // Whether the pattern may be picked at that grade.
    bool IsGrade(int grade) const { return grade >= 0 && grade < 8 && ((patternGrade >> grade) & 1u) != 0; }
};
