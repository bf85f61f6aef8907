// When a tap lands: for one box, the frames at which a tap lands it form one
// unbroken stretch, and the perfect ones one stretch inside it. A player
// learns a window, not a pattern with holes in it.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "scenario/RunFixture.h"

namespace {

// Scores that put the run in each grade.
constexpr int kGradeScore[] = {0, 31, 91, 151, 211};

}  // namespace

class TapWindowTest : public RunTest {
protected:
    // The outcome of a tap `frames` after the second box of the stack
    // spawns: 'o' a landing, 'P' a perfect one, '.' a failure, 'x' the box
    // had already hit before the tap.
    char TapAfter(int grade, int frames) {
        mgr->setReady();
        mgr->m_bIsTestForcePerfectAuto = false;
        StartQuietPlay();
        LandAt(0.f);
        app->Step(60);  // the bounce is over; the character stands on box 1
        mgr->m_nCurScore = kGradeScore[grade];
        // The same box every time: its side, speed and stopping place.
        engine::Random::InitState(99);
        if (!Spawn())
            return '?';
        for (int i = 0; i < frames; ++i) {
            app->Step(1);
            if (!InState(ED::InGameState::Play))
                return 'x';
        }
        mgr->OnPressed();
        for (int i = 0; i < 400; ++i) {
            app->Step(1);
            if (!InState(ED::InGameState::Play))
                return '.';
            if (mgr->m_nCurLandingBoxIndex == 2)
                return mgr->m_bIsPerfect ? 'P' : 'o';
        }
        return '?';
    }

    std::string Pattern(int grade) {
        std::string out;
        for (int n = 0; n < 240; ++n) {
            const char c = TapAfter(grade, n);
            out += c;
            if (c == 'x')
                break;
        }
        return out;
    }
};

// Whether the marked frames form one unbroken stretch.
bool OneStretch(const std::string& pattern, const std::string& marks) {
    const size_t first = pattern.find_first_of(marks);
    const size_t last = pattern.find_last_of(marks);
    return first != std::string::npos &&
           pattern.substr(first, last - first + 1).find_first_not_of(marks) == std::string::npos;
}

TEST_F(TapWindowTest, EachBoxHasOneLandingWindowWithThePerfectMomentsInside) {
    for (int grade = 0; grade < 5; ++grade) {
        const std::string pattern = Pattern(grade);
        SCOPED_TRACE("grade " + std::to_string(grade) + ": " + pattern);
        ASSERT_EQ(pattern.back(), 'x') << "the box never reached a character who stood still";
        EXPECT_TRUE(OneStretch(pattern, "oP")) << "landing moments with holes";
        EXPECT_TRUE(OneStretch(pattern, "P")) << "perfect moments with holes";
        // A window a player can hit: several frames, several of them perfect.
        EXPECT_GE(
            std::count(pattern.begin(), pattern.end(), 'o') + std::count(pattern.begin(), pattern.end(), 'P'),
            15);
        EXPECT_GE(std::count(pattern.begin(), pattern.end(), 'P'), 3);
    }
}
