// What the end of a run reports to the games service, how the collision
// check reads a real landing and a real crash, and the automatic player's
// report, on the real scene.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/simulator/RunSimulator.h"
#include "game/services/SocialController.h"
#include "scenario/RunFixture.h"
#include "support/RecordingGamesService.h"

using testsupport::RecordingGamesService;

namespace {

// A spot in the middle of the screen that no element of the display covers.
constexpr engine::Vector2 kOpenScreen{540.f, 960.f};

struct EndCase {
    const char* what;
    int runsBefore;  // runs finished before this one
    int done3, done100;
    int accuBefore;  // accumulated score before this run
    int score;
    std::vector<std::string> (*achievements)(const SocialController&);
};

}  // namespace

class RunServicesTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        service = std::make_shared<RecordingGamesService>();
        GamesService::SetCurrent(service);
    }

    // Plays a run to its end with the given score: it fails on the ground,
    // where no continue is offered.
    void FinishRunWithScore(int score) {
        bool finished = false;
        ASSERT_TRUE(mgr->setPlay([&finished] { finished = true; }));
        ASSERT_TRUE(app->StepUntil([] { return InState(ED::InGameState::Play); }, 120));
        HoldSpawning();
        mgr->m_nCurScore = score;
        mgr->setLandingFail(Spawn(), 0);
        ASSERT_TRUE(app->StepUntil([&finished] { return finished; }, 600)) << "the run never ended";
    }

    std::vector<std::string> AchievementsReported() const {
        std::vector<std::string> ids;
        for (const auto& c : service->Of("achievement"))
            ids.push_back(c.id);
        return ids;
    }

    std::shared_ptr<RecordingGamesService> service;
};

TEST_F(RunServicesTest, EveryRunSendsItsScoreAndEarnsTheAchievementsItReached) {
    using S = SocialController;
    const EndCase cases[] = {
        {"a score of nothing", 0, 0, 0, 0, 0, [](const S&) { return std::vector<std::string>{}; }},
        {"the third run", 2, 0, 0, 0, 4,
         [](const S& s) { return std::vector<std::string>{s.av_3_gameplay}; }},
        // Both counts reached at once: the smaller one now, the other next time.
        {"the hundredth run before the third was granted", 99, 0, 0, 0, 4,
         [](const S& s) { return std::vector<std::string>{s.av_3_gameplay}; }},
        {"the hundredth run", 99, 1, 0, 0, 4,
         [](const S& s) { return std::vector<std::string>{s.av_100_gameplay}; }},
        {"both counts granted long ago", 150, 1, 1, 0, 4,
         [](const S&) { return std::vector<std::string>{}; }},
        {"ten thousand in all", 10, 1, 1, 9990, 10,
         [](const S& s) { return std::vector<std::string>{s.av_10000_points}; }},
        {"a thousand in one run", 10, 1, 1, 0, 1000,
         [](const S& s) { return std::vector<std::string>{s.av_best_1000_points}; }},
    };
    Account* account = Account::Instance();
    const SocialController& social = *SocialController::Instance();
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        account->m_nInGameCount = c.runsBefore;
        account->m_nAchievment_3Play = c.done3;
        account->m_nAchievment_100Play = c.done100;
        account->m_nAccuScore = c.accuBefore;
        account->m_nAchievment_10000AccuScore = 0;
        account->m_nAchievment_1000Score = 0;
        service->calls.clear();
        FinishRunWithScore(c.score);
        EXPECT_EQ(
            service->Of("score"),
            (std::vector<RecordingGamesService::Call>{{"score", social.lb_best_score, double(c.score)}}));
        EXPECT_EQ(AchievementsReported(), c.achievements(social));
        EXPECT_EQ(account->INGAME_COUNT(), c.runsBefore + 1);
    }
}

TEST_F(RunServicesTest, AnAchievementIsGrantedOnce) {
    Account::Instance()->m_nInGameCount = 2;
    FinishRunWithScore(3);
    ASSERT_EQ(AchievementsReported().size(), 1u);
    service->calls.clear();
    FinishRunWithScore(3);
    EXPECT_TRUE(AchievementsReported().empty());
    EXPECT_EQ(service->Of("score").size(), 1u);
}

TEST_F(RunTest, TheCollisionCheckTellsALandingOnTopFromACrashIntoTheSide) {
    StartQuietPlay();
    // Up in the air first, then a box under the character: it comes down on the top.
    app->Tap(kOpenScreen);
    app->Step(12);
    ASSERT_TRUE(mgr->m_bIsJumpPlay);
    BoxItem* first = SpawnAt(0.f);
    ASSERT_TRUE(app->StepUntil([this] { return mgr->m_nCurLandingBoxIndex == 1; }, 120));
    EXPECT_TRUE(InState(ED::InGameState::Play));
    EXPECT_EQ(mgr->m_nCurScore, 1);
    EXPECT_TRUE(first->IsCol());
    app->Step(40);  // the bounce is over
    EXPECT_FLOAT_EQ(mgr->m_scrUnit->transform()->localPosition().y, mgr->m_v3BoxItemCreatePoint.y);

    // A box sliding in at a character that stands still meets its side.
    BoxItem* second = Spawn();
    const bool fromTheRight = second->MoveDir() == ED::DirectionType::Left;
    ASSERT_TRUE(app->StepUntil([] { return !InState(ED::InGameState::Play); }, 300));
    EXPECT_TRUE(InState(ED::InGameState::Result));
    EXPECT_TRUE(second->IsCol());
    // Its leading side: the left one for a box from the right (side 0), else the right one.
    EXPECT_EQ(mgr->m_nFailDir, fromTheRight ? 0 : 1);
    EXPECT_LT(std::fabs(second->transform()->position().x), BoxItem::kPassLimitX);
    EXPECT_EQ(mgr->m_nCurScore, 1);
}

TEST(RunSimulatorTest, TheSameSeedGivesTheSameReport) {
    const char* assets = testsupport::BuiltAssets();
    if (!assets)
        GTEST_SKIP() << "no built resource folder";
    content::RegisterAll();
    auto play = [assets](uint32_t seed) {
        testsupport::ResetPlayState();
        testsupport::TempDir dir;
        engine::HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = assets;
        c.seed = seed;
        std::vector<std::string> lines;
        int floors = 0;
        {
            engine::HeadlessApp app(c);
            SimulatorOptions options;
            options.runs = 3;
            options.maxFrames = 3000;
            const auto runs = SimulateRuns(app, options).runs;
            for (const SimulatedRun& r : runs) {
                lines.push_back(RunReportLine(r));
                floors += r.stats.floors;
            }
        }
        testsupport::ResetPlayState();
        return std::make_pair(lines, floors);
    };
    const auto [first, floors] = play(11);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_GT(floors, 0) << "the automatic player never landed: an empty report proves nothing";
    EXPECT_EQ(play(11).first, first);
}
