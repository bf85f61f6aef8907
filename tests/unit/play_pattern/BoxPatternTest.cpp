#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/play/BoxPattern.h"

namespace {

constexpr double kT = 1.3;     // base pause
constexpr double kBr = 0.05;   // pause shortening per grade
constexpr double kS = 0.145;   // base speed
constexpr double kBm = 0.1;    // speed increase per grade
constexpr double kQmax = 1.1;  // upper end of the pause factor

double Clamp4(int e) {
    return e < 0 ? 0.0 : (e > 4 ? 4.0 : static_cast<double>(e));
}

// The factor the next draw of that range will give, without consuming it.
float PeekFactor(uint32_t seed, float lo, float hi) {
    engine::Random::InitState(seed);
    const float f = engine::Random::Range(lo, hi);
    engine::Random::InitState(seed);
    return f;
}

// One box as the spawner makes it: the box's speed, then the pattern moves
// on (and maybe starts), then the pause before the next box.
struct Spawned {
    float speed;
    float pause;
    bool speedByPattern;
    bool pauseByPattern;
    int pattern;  // the pattern under way when the pause was taken, -1 for none
};

Spawned SpawnBox(BoxPattern& bp, int grade, int perfect) {
    Spawned s{};
    s.speedByPattern = bp.IsPattern();
    s.speed = bp.GetBoxMoveSpeed(grade);
    bp.AddCount();
    bp.SetPattern(grade, perfect);
    s.pauseByPattern = bp.IsPattern();
    s.pattern = bp.IsPattern() ? static_cast<int>(bp.selectData->pattern) : -1;
    s.pause = bp.GetBoxRespwanTime(grade);
    return s;
}

class BoxPatternTest : public ::testing::Test {
protected:
    void SetUp() override {
        bp.Init();
        engine::Random::InitState(1234);
    }
    BoxPattern bp;
};

TEST_F(BoxPatternTest, InstanceHoldsTheTwentyFiveRowsAllowedAtEveryGrade) {
    BoxPattern::Release();
    BoxPattern* inst = BoxPattern::Instance();
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst, BoxPattern::Instance());
    const std::array<int, 25> counts{2, 2, 1, 1, 2, 2, 2, 1, 1, 1, 4, 1, 2,
                                     2, 4, 2, 1, 1, 1, 2, 1, 3, 4, 2, 2};
    ASSERT_EQ(inst->list_data.size(), 25u);
    for (int p = 0; p < 25; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(static_cast<int>(inst->list_data[p].pattern), p);
        EXPECT_EQ(inst->list_data[p].patternGrade, 31);
        EXPECT_EQ(inst->list_data[p].patternCount, counts[p]);
    }
    EXPECT_FALSE(inst->selectData.has_value());
    EXPECT_EQ(inst->prevPattern, -1);
    EXPECT_EQ(inst->boxPatternCount, 0);
    EXPECT_FALSE(inst->GetData(ED::BoxPattern::None).has_value());
    EXPECT_FALSE(inst->GetData(ED::BoxPattern::Count).has_value());
    BoxPattern::Release();
}

// Whether a pattern starts is "chance > a uniform draw", with the chance read
// by grade and perfect chain: checked cell by cell against the draw itself.
TEST_F(BoxPatternTest, PatternStartsExactlyWhenTheChanceBeatsTheDraw) {
    const double chance[4][5] = {{0.00, 0.35, 0.40, 0.45, 0.50},
                                 {0.05, 0.40, 0.45, 0.50, 0.55},
                                 {0.10, 0.45, 0.50, 0.55, 0.60},
                                 {0.15, 0.50, 0.55, 0.60, 0.65}};
    const std::array<std::pair<int, int>, 9> perfectRows{
        {{-3, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {8, 3}, {40, 3}}};
    int started = 0, declined = 0;
    for (auto [perfect, row] : perfectRows)
        for (int grade = 0; grade < 5; ++grade)
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                BoxPattern fresh;
                fresh.Init();
                engine::Random::InitState(seed);
                const float draw = engine::Random::value();
                engine::Random::InitState(seed);
                fresh.SetPattern(grade, perfect);
                const bool expected = static_cast<float>(chance[row][grade]) > draw;
                ASSERT_EQ(fresh.IsPattern(), expected)
                    << "grade " << grade << " perfect " << perfect << " draw " << draw;
                (expected ? started : declined) += 1;
                EXPECT_EQ(fresh.boxPatternCount, 0);
                if (expected) {
                    EXPECT_EQ(fresh.prevPattern, static_cast<int>(fresh.selectData->pattern));
                }
            }
    // The seeds reach both sides of most cells.
    EXPECT_GT(started, 500);
    EXPECT_GT(declined, 500);
}

TEST_F(BoxPatternTest, NoPatternAtGradeZeroWithoutAPerfectChain) {
    for (int i = 0; i < 3000; ++i) {
        const Spawned s = SpawnBox(bp, 0, 0);
        ASSERT_FALSE(s.speedByPattern);
        ASSERT_FALSE(s.pauseByPattern);
        EXPECT_GE(s.speed, 0.145f * 1.0f - 1e-6f);
        EXPECT_LE(s.speed, 0.145f * 1.1f + 1e-6f);
        EXPECT_GE(s.pause, 1.3f * 0.9f - 1e-6f);
        EXPECT_LE(s.pause, 1.3f * 1.1f + 1e-6f);
    }
    EXPECT_EQ(bp.prevPattern, -1);
}

// Pattern 3 (one box: two grades faster, then a long breather) chosen at box
// k shapes only the pause after k and the speed of k+1.
TEST_F(BoxPatternTest, AOneBoxPatternChangesOnlyThePauseAfterItsBoxAndTheNextSpeed) {
    const int g = 1;
    const auto baseSpeed = [&](uint32_t seed) { return kS * (1 + kBm * g) * PeekFactor(seed, 1.0f, 1.1f); };
    const auto basePause = [&](uint32_t seed) { return kT * (1 - kBr * g) * PeekFactor(seed, 0.9f, 1.1f); };

    // Box k: its own speed is plain; the pattern is picked as it spawns.
    EXPECT_NEAR(bp.GetBoxMoveSpeed(g), 0.1595 * 1.05, 0.1595 * 0.051);
    bp.AddCount();
    bp.SetPattern(0, 0);  // chance 0 at grade 0: nothing picked, then force the pick
    bp.setPattern(ED::BoxPattern::PATTERN3);
    ASSERT_TRUE(bp.IsPattern());
    EXPECT_NEAR(bp.GetBoxRespwanTime(g), kT * (1 - kBr * g) * kQmax * 1.5, 1e-5);

    // Box k+1: two grades faster; the pattern ends with it.
    float expected = static_cast<float>(kS * (1 + kBm * (g + 2)) * PeekFactor(11, 1.0f, 1.1f));
    EXPECT_NEAR(bp.GetBoxMoveSpeed(g), expected, 1e-6);
    bp.AddCount();
    EXPECT_FALSE(bp.IsPattern());
    bp.SetPattern(4, 20);  // even at the highest chance no pattern starts right after one
    EXPECT_FALSE(bp.IsPattern());
    EXPECT_EQ(bp.boxPatternCount, 0);
    EXPECT_NEAR(bp.GetBoxRespwanTime(g), basePause(12), 1e-6);

    // Box k+2: back to the base speed.
    EXPECT_NEAR(bp.GetBoxMoveSpeed(g), baseSpeed(13), 1e-6);
}

TEST_F(BoxPatternTest, PatternNineAtTheLowGradesIsSlowerThanTheBaseRuleAllows) {
    for (int g : {0, 1}) {
        SCOPED_TRACE(g);
        bp.setPattern(ED::BoxPattern::PATTERN9);
        bp.boxPatternCount = 0;
        const float r = PeekFactor(77 + g, 1.0f, 1.1f);
        const float speed = bp.GetBoxMoveSpeed(g);
        EXPECT_NEAR(speed, kS * (1 + kBm * (g - 2)) * r, 1e-6);
        // Below even the slowest base box of grade 0.
        EXPECT_LT(speed, 0.145f * 1.0f);
    }
}

TEST_F(BoxPatternTest, PatternsNeverRepeatAndAlwaysHaveAPlainBoxBetween) {
    std::vector<Spawned> boxes;
    for (int grade = 0; grade < 5; ++grade)
        for (int i = 0; i < 2000; ++i)
            boxes.push_back(SpawnBox(bp, grade, grade == 0 ? 9 : i % 9));
    int starts = 0;
    int lastPattern = -1;
    for (size_t k = 1; k + 1 < boxes.size(); ++k) {
        const bool starting = boxes[k].pauseByPattern && !boxes[k - 1].pauseByPattern;
        const bool following = boxes[k].pauseByPattern && boxes[k - 1].pauseByPattern &&
                               boxes[k].pattern != boxes[k - 1].pattern;
        ASSERT_FALSE(following) << "box " << k << ": pattern " << boxes[k].pattern << " right after "
                                << boxes[k - 1].pattern;
        if (starting) {
            ++starts;
            ASSERT_NE(boxes[k].pattern, lastPattern) << "box " << k;
            lastPattern = boxes[k].pattern;
        }
        // The box where a pattern ended takes the base pause, and the box
        // after it the base speed.
        if (boxes[k - 1].pauseByPattern && !boxes[k].pauseByPattern) {
            ASSERT_FALSE(boxes[k + 1].speedByPattern) << "box " << k + 1;
        }
        // A box's speed is the pattern's exactly when the pause before it was.
        ASSERT_EQ(boxes[k + 1].speedByPattern, boxes[k].pauseByPattern) << "box " << k + 1;
    }
    EXPECT_GT(starts, 1000);
}

TEST_F(BoxPatternTest, AddCountWithoutAPatternChangesNothing) {
    bp.AddCount();
    EXPECT_EQ(bp.boxPatternCount, 0);
    bp.setPattern(ED::BoxPattern::PATTERN10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(bp.IsPattern());
        bp.AddCount();
    }
    EXPECT_FALSE(bp.IsPattern());
    EXPECT_FALSE(bp.selectData.has_value());
    // The position stays at the count until SetPattern clears it.
    EXPECT_EQ(bp.boxPatternCount, 4);
    bp.AddCount();
    EXPECT_EQ(bp.boxPatternCount, 4);
}

// The whole table, position by position at every grade, against the rule of
// each entry with the factor actually drawn.
//   speed: "=" base, "g+k" clamped to 0-4, "g-2!" not clamped, "1" the grade-0 speed
//   pause: "=" base, "e g+k" T(1-Br e)Q, "max g+k" T(1-Br e)Qmax, "long" T(1-Br g)Qmax 1.5,
//          "TQ", "TQmax", "rush" T(1-4Br)Q 0.85
struct PatternCase {
    int pattern;
    std::vector<std::string> speed;
    std::vector<std::string> pause;
};

const std::vector<PatternCase> kTable = {
    {0, {"=", "g+1"}, {"long", "max g+1"}},
    {1, {"g+1", "="}, {"e g+1", "long"}},
    {2, {"="}, {"e g+2"}},
    {3, {"g+2"}, {"long"}},
    {4, {"g+1", "g+1"}, {"e g+2", "e g+2"}},
    {5, {"=", "="}, {"e g+1", "e g+2"}},
    {6, {"g+1", "g+1"}, {"e g-1", "e g-1"}},
    {7, {"="}, {"TQ"}},
    {8, {"="}, {"e g-2"}},
    {9, {"g-2!"}, {"e g-2"}},
    {10, {"1", "1", "1", "="}, {"TQ", "rush", "rush", "TQ"}},
    {11, {"g-2"}, {"TQ"}},
    {12, {"g-2", "="}, {"=", "e g-2"}},
    {13, {"=", "="}, {"e g-1", "e g-2"}},
    {14, {"=", "g-1", "g-2", "="}, {"=", "e g-1", "e g-2", "e g-3"}},
    {15, {"1", "="}, {"TQ", "TQ"}},
    {16, {"g+3"}, {"e g-2"}},
    {17, {"="}, {"e g+3"}},
    {18, {"g+1"}, {"e g+3"}},
    {19, {"1", "g-2"}, {"=", "e g-1"}},
    {20, {"g+4"}, {"TQ"}},
    {21, {"g-3", "g-2", "g-1"}, {"=", "=", "="}},
    {22, {"g-3", "=", "g-2", "="}, {"=", "e g-2", "=", "e g-1"}},
    {23, {"g-4", "="}, {"e g-4", "max g-3"}},
    {24, {"g-4", "g-2"}, {"e g-4", "TQmax"}},
};

int Offset(const std::string& code) {
    // "...g+3", "...g-2!" -> 3, -2
    const size_t at = code.find('g');
    return std::stoi(code.substr(at + 1));
}

double ExpectedSpeed(const std::string& code, int g, double r) {
    if (code == "=")
        return kS * (1 + kBm * g) * r;
    if (code == "1")
        return kS * r;
    if (code.back() == '!')
        return kS * (1 + kBm * (g + Offset(code))) * r;
    return kS * (1 + kBm * Clamp4(g + Offset(code))) * r;
}

double ExpectedPause(const std::string& code, int g, double q) {
    if (code == "=")
        return kT * (1 - kBr * g) * q;
    if (code == "TQ")
        return kT * q;
    if (code == "TQmax")
        return kT * kQmax;
    if (code == "long")
        return kT * (1 - kBr * g) * kQmax * 1.5;
    if (code == "rush")
        return kT * (1 - 4 * kBr) * q * 0.85;
    if (code.rfind("max", 0) == 0)
        return kT * (1 - kBr * Clamp4(g + Offset(code))) * kQmax;
    return kT * (1 - kBr * Clamp4(g + Offset(code))) * q;
}

TEST_F(BoxPatternTest, EveryPatternPositionHasTheSpeedAndPauseOfTheTable) {
    ASSERT_EQ(kTable.size(), 25u);
    uint32_t seed = 100;
    for (const PatternCase& row : kTable) {
        const auto p = static_cast<ED::BoxPattern>(row.pattern);
        ASSERT_EQ(bp.GetData(p)->patternCount, static_cast<int>(row.speed.size()))
            << "pattern " << row.pattern;
        for (int c = 0; c < static_cast<int>(row.speed.size()); ++c)
            for (int g = 0; g < 5; ++g) {
                SCOPED_TRACE("pattern " + std::to_string(row.pattern) + " c" + std::to_string(c) + " grade " +
                             std::to_string(g));
                bp.setPattern(p);
                bp.boxPatternCount = c;
                ASSERT_TRUE(bp.IsPattern());
                ++seed;
                const double r = PeekFactor(seed, 1.0f, 1.1f);
                EXPECT_NEAR(bp.GetBoxMoveSpeed(g), ExpectedSpeed(row.speed[c], g, r), 2e-6);
                ++seed;
                const double q = PeekFactor(seed, 0.9f, 1.1f);
                EXPECT_NEAR(bp.GetBoxRespwanTime(g), ExpectedPause(row.pause[c], g, q), 4e-6);
            }
    }
    // The figures the rules come to with these constants.
    EXPECT_NEAR(kT * (1 - 4 * kBr) * 0.85, 0.884, 1e-9);
    EXPECT_NEAR(kT * kQmax, 1.43, 1e-9);
}

TEST_F(BoxPatternTest, BaseRuleByGrade) {
    const std::array<double, 5> speed{0.145, 0.1595, 0.174, 0.1885, 0.203};
    const std::array<double, 5> pause{1.3, 1.235, 1.17, 1.105, 1.04};
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        const double r = PeekFactor(500 + g, 1.0f, 1.1f);
        EXPECT_NEAR(bp.GetBoxMoveSpeed(g), speed[g] * r, 2e-6);
        const double q = PeekFactor(600 + g, 0.9f, 1.1f);
        EXPECT_NEAR(bp.GetBoxRespwanTime(g), pause[g] * q, 4e-6);
    }
}

}  // namespace
