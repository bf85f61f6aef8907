#include "game/play/BoxPattern.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace {

constexpr int kPatternCount = static_cast<int>(ED::BoxPattern::Count);
constexpr int kMaxPosition = 4;  // the longest pattern governs four boxes

// How a pattern position sets a box's speed.
struct SpeedRule {
    enum Kind : uint8_t {
        Base,     // the grade's own speed
        Grade,    // as at grade g + offset, clamped to 0-4
        Unclamp,  // as at grade g + offset, even below grade 0
        Plain,    // the grade-0 speed whatever the grade
    };
    Kind kind = Base;
    int offset = 0;
};

// How a pattern position sets the pause after a box (T base pause, Br its
// shortening per grade, Q the drawn factor, Qmax its upper end).
struct PauseRule {
    enum Kind : uint8_t {
        Base,      // the grade's own pause
        Grade,     // T(1 - Br e) Q, e = g + offset clamped to 0-4
        GradeMax,  // T(1 - Br e) Qmax, e = g + offset clamped to 0-4
        Long,      // T(1 - Br g) Qmax 1.5: a breather
        Plain,     // T Q: the grade-0 pause
        PlainMax,  // T Qmax
        Rush,      // T(1 - 4 Br) Q 0.85: quicker than any grade
    };
    Kind kind = Base;
    int offset = 0;
};

struct PatternRules {
    int count;
    std::array<SpeedRule, kMaxPosition> speed;
    std::array<PauseRule, kMaxPosition> pause;
};

using S = SpeedRule;
using P = PauseRule;
constexpr S sB{S::Base, 0};
constexpr P pB{P::Base, 0};
constexpr S sG(int o) {
    return {S::Grade, o};
}
constexpr P pG(int o) {
    return {P::Grade, o};
}
constexpr P pGM(int o) {
    return {P::GradeMax, o};
}
constexpr S s1{S::Plain, 0};
constexpr P pLong{P::Long, 0};
constexpr P pT{P::Plain, 0};
constexpr P pTM{P::PlainMax, 0};
constexpr P pRush{P::Rush, 0};

// Speed and pause of every position of the 25 patterns; positions past a
// pattern's count are never asked for.
const std::array<PatternRules, kPatternCount> kRules{{
    /* 0 */ {2, {sB, sG(1), sB, sB}, {pLong, pGM(1), pB, pB}},
    /* 1 */ {2, {sG(1), sB, sB, sB}, {pG(1), pLong, pB, pB}},
    /* 2 */ {1, {sB, sB, sB, sB}, {pG(2), pB, pB, pB}},
    /* 3 */ {1, {sG(2), sB, sB, sB}, {pLong, pB, pB, pB}},
    /* 4 */ {2, {sG(1), sG(1), sB, sB}, {pG(2), pG(2), pB, pB}},
    /* 5 */ {2, {sB, sB, sB, sB}, {pG(1), pG(2), pB, pB}},
    /* 6 */ {2, {sG(1), sG(1), sB, sB}, {pG(-1), pG(-1), pB, pB}},
    /* 7 */ {1, {sB, sB, sB, sB}, {pT, pB, pB, pB}},
    /* 8 */ {1, {sB, sB, sB, sB}, {pG(-2), pB, pB, pB}},
    /* 9 */ {1, {S{S::Unclamp, -2}, sB, sB, sB}, {pG(-2), pB, pB, pB}},
    /* 10 */ {4, {s1, s1, s1, sB}, {pT, pRush, pRush, pT}},
    /* 11 */ {1, {sG(-2), sB, sB, sB}, {pT, pB, pB, pB}},
    /* 12 */ {2, {sG(-2), sB, sB, sB}, {pB, pG(-2), pB, pB}},
    /* 13 */ {2, {sB, sB, sB, sB}, {pG(-1), pG(-2), pB, pB}},
    /* 14 */ {4, {sB, sG(-1), sG(-2), sB}, {pB, pG(-1), pG(-2), pG(-3)}},
    /* 15 */ {2, {s1, sB, sB, sB}, {pT, pT, pB, pB}},
    /* 16 */ {1, {sG(3), sB, sB, sB}, {pG(-2), pB, pB, pB}},
    /* 17 */ {1, {sB, sB, sB, sB}, {pG(3), pB, pB, pB}},
    /* 18 */ {1, {sG(1), sB, sB, sB}, {pG(3), pB, pB, pB}},
    /* 19 */ {2, {s1, sG(-2), sB, sB}, {pB, pG(-1), pB, pB}},
    /* 20 */ {1, {sG(4), sB, sB, sB}, {pT, pB, pB, pB}},
    /* 21 */ {3, {sG(-3), sG(-2), sG(-1), sB}, {pB, pB, pB, pB}},
    /* 22 */ {4, {sG(-3), sB, sG(-2), sB}, {pB, pG(-2), pB, pG(-1)}},
    /* 23 */ {2, {sG(-4), sB, sB, sB}, {pG(-4), pGM(-3), pB, pB}},
    /* 24 */ {2, {sG(-4), sG(-2), sB, sB}, {pG(-4), pTM, pB, pB}},
}};

int ClampGrade(int e) {
    return std::clamp(e, 0, 4);
}

// The chance table's row: a longer perfect chain makes patterns likelier.
int RowOffset(int perfectCount) {
    if (perfectCount >= 7)
        return 15;
    if (perfectCount >= 4)
        return 10;
    if (perfectCount >= 1)
        return 5;
    return 0;
}

}  // namespace

BoxPattern* BoxPattern::Instance() {
    if (!_instance) {
        _instance = std::make_unique<BoxPattern>();
        _instance->Init();
    }
    return _instance.get();
}

void BoxPattern::Release() {
    _instance.reset();
}

void BoxPattern::Init() {
    list_data.clear();
    list_data.reserve(kPatternCount);
    for (int p = 0; p < kPatternCount; ++p)
        list_data.emplace_back(static_cast<ED::BoxPattern>(p), uint8_t{31}, kRules[p].count);
}

void BoxPattern::AddCount() {
    if (!selectData || boxPatternCount >= selectData->patternCount)
        return;
    boxPatternCount += 1;
    // The position stays at the count, so the next SetPattern knows a pattern just ended.
    if (boxPatternCount >= selectData->patternCount)
        selectData.reset();
}

void BoxPattern::SetPattern(int m_grade, int m_perfectCnt) {
    if (IsPattern())
        return;
    // A pattern just ended: this box keeps the base rule, so two patterns
    // always have a plain box between them.
    if (boxPatternCount > 0) {
        boxPatternCount = 0;
        return;
    }
    // A grade outside the five columns reads its nearest one.
    const float chance = list_patternPersent[RowOffset(m_perfectCnt) + ClampGrade(m_grade)];
    if (chance > engine::Random::value()) {
        // Never the same pattern twice running: pick among the others. (Equal
        // odds to drawing again until it differs, without an endless loop
        // when the last pick is the only one left.)
        std::vector<const BoxPatternData*> candidates;
        for (const BoxPatternData& row : list_data)
            if (row.IsGrade(m_grade) && static_cast<int32_t>(row.pattern) != prevPattern)
                candidates.push_back(&row);
        if (candidates.empty()) {
            selectData.reset();
        } else {
            const BoxPatternData& pick =
                *candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
            selectData = pick;
            prevPattern = static_cast<int32_t>(pick.pattern);
        }
    } else {
        selectData.reset();
    }
    boxPatternCount = 0;
}

float BoxPattern::GetBoxMoveSpeed(int m_grade) {
    // One factor per call whatever rule applies, so the random sequence does
    // not depend on which pattern is running.
    const float r = engine::Random::Range(speedRange[0], speedRange[1]);
    const float s = fBoxMoveSpeed;
    const float bm = fBoxMoveBogan;
    float gradeFactor = 1.f + bm * static_cast<float>(m_grade);
    if (IsPattern()) {
        const int p = static_cast<int>(selectData->pattern);
        if (p >= 0 && p < kPatternCount && boxPatternCount < kMaxPosition) {
            const SpeedRule rule = kRules[p].speed[boxPatternCount];
            switch (rule.kind) {
                case SpeedRule::Base:
                    break;
                case SpeedRule::Grade:
                    gradeFactor = 1.f + bm * static_cast<float>(ClampGrade(m_grade + rule.offset));
                    break;
                case SpeedRule::Unclamp:
                    gradeFactor = 1.f + bm * static_cast<float>(m_grade + rule.offset);
                    break;
                case SpeedRule::Plain:
                    gradeFactor = 1.f;
                    break;
            }
        }
    }
    return s * gradeFactor * r;
}

float BoxPattern::GetBoxRespwanTime(int m_grade) {
    const float q = engine::Random::Range(respwanRange[0], respwanRange[1]);
    const float qMax = respwanRange[1];
    const float t = fBoxRespwanTime;
    const float br = fBoxRespwanBogan;
    const auto shortened = [&](int e) { return t * (1.f - br * static_cast<float>(e)); };
    if (IsPattern()) {
        const int p = static_cast<int>(selectData->pattern);
        if (p >= 0 && p < kPatternCount && boxPatternCount < kMaxPosition) {
            const PauseRule rule = kRules[p].pause[boxPatternCount];
            switch (rule.kind) {
                case PauseRule::Base:
                    break;
                case PauseRule::Grade:
                    return shortened(ClampGrade(m_grade + rule.offset)) * q;
                case PauseRule::GradeMax:
                    return shortened(ClampGrade(m_grade + rule.offset)) * qMax;
                case PauseRule::Long:
                    return shortened(m_grade) * qMax * 1.5f;
                case PauseRule::Plain:
                    return t * q;
                case PauseRule::PlainMax:
                    return t * qMax;
                case PauseRule::Rush:
                    return shortened(4) * q * 0.85f;
            }
        }
    }
    return shortened(m_grade) * q;
}

bool BoxPattern::IsPattern() const {
    return selectData.has_value() && boxPatternCount < selectData->patternCount;
}

std::optional<BoxPatternData> BoxPattern::GetData(ED::BoxPattern _pattern) const {
    for (const BoxPatternData& row : list_data)
        if (row.pattern == _pattern)
            return row;
    return std::nullopt;
}

void BoxPattern::setPattern(ED::BoxPattern _pattern) {
    selectData = GetData(_pattern);
}
