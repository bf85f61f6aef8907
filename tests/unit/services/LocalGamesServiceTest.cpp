/*
 * Checks the games service that keeps leaderboards and achievements in one JSON file in a local
 * directory. Reports change what the service holds and save it, so a second service made on the
 * same directory stands for a restart. The tests go from single reports through damaged files and
 * odd rows to SocialController and the two screens, which show the service's scores and
 * achievements. The day and the run count come from the fixture through callbacks; the current
 * service and the engine are process-wide and are reset around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/ToolkitContent.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIRoot.h"
#include "game/services/LocalGamesService.h"
#include "game/services/SocialController.h"
#include "game/services/UI_GamesScreen.h"
#include "game/tables/TableMgr.h"
#include "support/TestSupport.h"

using namespace std::chrono;
using Score = LocalGamesService::Score;

namespace {

class LocalGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        SetToday(2026y / 12 / 24);
    }
    void TearDown() override {
        GamesService::SetCurrent(nullptr);
        engine::Engine::Reset();
    }
    // Services already made see the new day too, because their clock reads m_today at each call
    // instead of keeping a copy.
    void SetToday(year_month_day day) { m_today = local_days(day) + hours(20); }

    std::shared_ptr<LocalGamesService> Make(int64_t runs = 0) {
        // The count is shared by all services of a test, so a second Make() without an argument
        // sets it back to 0 for the first one as well.
        m_runs = runs;
        std::vector<LocalGamesService::AchievementDef> defs = {
            {"a3", "Ach_3Play", "Ach_3Play_Info", 3, [this] { return m_runs; }},
            {"a100", "Ach_100Play", "Ach_100Play_Info", 100, [this] { return m_runs; }}};
        return std::make_shared<LocalGamesService>(
            dir.path(), "best", defs, [this] { return Account::LocalTime(floor<seconds>(m_today)); });
    }
    static std::vector<int64_t> Values(const std::vector<Score>& list) {
        std::vector<int64_t> out;
        for (const Score& s : list)
            out.push_back(s.score);
        return out;
    }

    testsupport::TempDir dir;
    local_time<hours> m_today;
    int64_t m_runs = 0;
};

}  // namespace

TEST_F(LocalGamesTest, ScoresAreKeptBestFirstWithTheirDaysAndSurviveARestart) {
    auto games = Make();
    games->Initialise();
    EXPECT_TRUE(games->isAvailable());
    EXPECT_FALSE(games->localUserAuthenticated());
    bool signedIn = false;
    games->Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(games->localUserAuthenticated());

    std::vector<bool> answers;
    auto answer = [&](bool ok) { answers.push_back(ok); };
    games->ReportScore("best", 120, answer);
    SetToday(2026y / 12 / 25);
    games->ReportScore("best", 480, answer);
    games->ReportScore("best", 120, answer);  // equal: after the earlier run
    games->ReportScore("best", 3, answer);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, true}));
    const auto& list = games->scores("best");
    EXPECT_EQ(Values(list), (std::vector<int64_t>{480, 120, 120, 3}));
    EXPECT_EQ(list[0].date, "2026.12.25");
    EXPECT_EQ(list[1].date, "2026.12.24");
    EXPECT_EQ(list[2].date, "2026.12.25");

    // Only the best ten stay; a run below them all does not disturb the board.
    for (int i = 0; i < 12; ++i)
        games->ReportScore("best", 1000 + i, nullptr);
    // The loop adds 1000 to 1011; with ten places, 1002 to 1011 remain, and the four earlier runs
    // fall off along with 1000 and 1001.
    EXPECT_EQ(games->scores("best").size(), LocalGamesService::kMaxScores);
    EXPECT_EQ(games->scores("best").front().score, 1011);
    EXPECT_EQ(games->scores("best").back().score, 1002);

    // The first service is still alive, so the file must have been saved by the reports themselves
    // and not on destruction.
    auto again = Make();
    again->Initialise();
    EXPECT_EQ(again->scores("best"), games->scores("best"));
    // A finished save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtil::TempPathFor(games->filePath())));
}

TEST_F(LocalGamesTest, AchievementsAreEarnedOnceAndKeptOnDisk) {
    auto games = Make();
    games->ReportProgress("a3", 40.0, nullptr);
    EXPECT_FALSE(games->achievement("a3").earned());
    games->ReportProgress("a3", 100.0, nullptr);
    EXPECT_TRUE(games->achievement("a3").earned());
    EXPECT_EQ(games->achievement("a3").date, "2026.12.24");
    // A later or smaller report changes neither the state nor the day.
    SetToday(2027y / 1 / 2);
    games->ReportProgress("a3", 100.0, nullptr);
    games->ReportProgress("a3", 10.0, nullptr);
    EXPECT_EQ(games->achievement("a3").date, "2026.12.24");
    EXPECT_TRUE(games->achievement("a3").earned());

    // Asked without Initialise(): the saved state has to be there anyway, and a100, which was
    // never reported, still answers as not earned.
    auto again = Make();
    EXPECT_TRUE(again->achievement("a3").earned());
    EXPECT_EQ(again->achievement("a3").date, "2026.12.24");
    EXPECT_FALSE(again->achievement("a100").earned());
}

TEST_F(LocalGamesTest, ADamagedFileIsMovedAsideAndTheBoardStartsEmpty) {
    // From no JSON at all to JSON whose top level, score or progress has the wrong type. The last
    // entry begins with a zero byte, so its length is given.
    const std::vector<std::string> damaged = {
        "{not json",
        R"([1, 2, 3])",
        R"({"leaderboards": {"best": [{"score": "many", "date": "x"}]}})",
        R"({"achievements": {"a3": {"progress": true}}})",
        std::string("\0\xff\xfe", 3),
    };
    for (const std::string& text : damaged) {
        const auto file = dir.path() / LocalGamesService::kFileName;
        { std::ofstream(file, std::ios::binary) << text; }
        testsupport::LogCapture log;
        auto games = Make();
        EXPECT_TRUE(games->scores("best").empty()) << text;
        EXPECT_FALSE(games->achievement("a3").earned());
        // This loop does not remove the .bad file, so from the second round on it also shows that
        // a newly damaged file replaces the one kept earlier.
        std::ifstream bad(file.string() + ".bad", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), text) << "kept as it was";
        // The next save writes a good file beside the kept one.
        games->ReportScore("best", 77, nullptr);
        auto again = Make();
        EXPECT_EQ(Values(again->scores("best")), std::vector<int64_t>{77});
        std::filesystem::remove(file);
    }
}

// A score the game could never have posted (2^64 - 1 once read back as -1) is
// left out; the other rows of that board, the other boards and the
// achievements are kept.
TEST_F(LocalGamesTest, AScoreOutOfRangeIsLeftOutAndTheRestIsKept) {
    // In turn 2^64 - 1, 2^63 - 1, 2^31 (one above the largest 32-bit int) and a negative number,
    // so the range is tested at both ends and not only where 64 bits overflow.
    for (const char* odd : {"18446744073709551615", "9223372036854775807", "2147483648", "-1"}) {
        SCOPED_TRACE(odd);
        const auto file = dir.path() / LocalGamesService::kFileName;
        {
            std::ofstream(file, std::ios::binary)
                << R"({"leaderboards": {"best": [{"score": )" << odd
                << R"(, "date": "2026.12.01"}, {"score": 300, "date": "2026.12.02"}], "other": [{"score": 5, "date": "2026.12.03"}]},)"
                << R"( "achievements": {"a3": {"progress": 100, "date": "2026.12.04"}}})";
        }
        testsupport::LogCapture log;
        auto games = Make();
        EXPECT_EQ(Values(games->scores("best")), std::vector<int64_t>{300});
        EXPECT_EQ(Values(games->scores("other")), std::vector<int64_t>{5});
        EXPECT_TRUE(games->achievement("a3").earned());
        EXPECT_EQ(log.Count("out of range"), 1) << testing::PrintToString(log.lines());
        // One odd row does not make the file a damaged one: it stays where it is.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".bad"));
    }
}

TEST_F(LocalGamesTest, TheControllerSignsInAndReportsThroughTheLocalService) {
    auto games = Make();
    // The controller works through the current service, so this one is set before Init().
    GamesService::SetCurrent(games);
    SocialController& social = *SocialController::Instance();
    social.Init();
    social.InitLogIn();
    EXPECT_TRUE(social.isInit);
    social.SetLeaderboard("best", 250);
    social.SetAchievement("a3");
    EXPECT_EQ(Values(games->scores("best")), std::vector<int64_t>{250});
    EXPECT_TRUE(games->achievement("a3").earned());
}

TEST_F(LocalGamesTest, TheTwoScreensOpenOverTheGameWithTheirRows) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    if (!assets)
        GTEST_SKIP() << "SKYHOP_ASSETS is not set";
    engine::Screen::SetSize(1080, 1920);
    // The asset root is set before the atlas and the tables are loaded. The prefabs have to be
    // registered and the UIRoot canvas built before the first screen is opened, as the screen is
    // expected to hang under that canvas.
    engine::Resources::SetRoot(assets);
    GLOBAL::loadAtlas();
    TableMgr::Instance()->setUp();
    Account::Instance()->setLanguage(ED::LanguageType::English);
    content::RegisterGamesScreenPrefabs();
    engine::RectTransform* canvas = engine::RectTransform::CreateObject("Canvas");
    canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    canvas->gameObject()->AddComponent<engine::Canvas>();
    canvas->gameObject()->AddComponent<UIRoot>();

    // Two runs leave both goals, 3 and 100, unmet; the second one later shows 2 / 100 and a gauge
    // filled to 0.02.
    auto games = Make(2);
    games->ShowLeaderboard("best");
    UI_GamesScreen* board = games->openScreen();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->transform()->parent(), canvas->transform());
    EXPECT_EQ(board->m_txtTitle->text(), "Top Scores");
    EXPECT_TRUE(board->m_txtEmpty->gameObject()->activeSelf()) << "no runs yet";

    games->ReportScore("best", 1500, nullptr);
    games->ReportScore("best", 90, nullptr);
    games->ShowLeaderboard("best");
    // Fetched again after each Show call, since the screen opened earlier may have been replaced.
    board = games->openScreen();
    ASSERT_NE(board, nullptr);
    ASSERT_GE(board->m_listRow.size(), 2u);
    EXPECT_EQ(board->m_listRow[0].txtMain->text(), "1,500");
    EXPECT_EQ(board->m_listRow[0].txtSub->text(), "2026.12.24");
    EXPECT_EQ(board->m_listRow[1].txtMain->text(), "90");
    EXPECT_FALSE(board->m_txtEmpty->gameObject()->activeSelf());

    // The run count is still 2, below the goal of 3; it is the reported 100 percent that earns
    // this one.
    games->ReportProgress("a3", 100.0, nullptr);
    games->ShowAchievements();
    UI_GamesScreen* list = games->openScreen();
    ASSERT_NE(list, nullptr);
    // The old pointer is only compared, not followed, as its screen may be gone.
    EXPECT_NE(list, board) << "one screen at a time";
    // One row for each definition given in Make(), earned or not.
    ASSERT_EQ(list->m_listRow.size(), 2u);
    EXPECT_EQ(list->m_listRow[0].txtMain->text(), "First Steps");
    EXPECT_EQ(list->m_listRow[0].txtSub->text(), "Earned 2026.12.24");
    EXPECT_EQ(list->m_listRow[0].imgIcon->sprite()->name(), "games_trophy");
    EXPECT_EQ(list->m_listRow[1].imgIcon->sprite()->name(), "games_lock");
    EXPECT_EQ(list->m_listRow[1].txtGauge->text(), "2 / 100");
    EXPECT_EQ(list->m_listRow[1].txtSub->text(), "Play 100 games") << "the goal is written into the text";
    EXPECT_FLOAT_EQ(list->m_listRow[1].imgGaugeFill->fillAmount(), 0.02f);

    list->Event_Close();
    // openScreen() is asked only after a frame, in which the closed screen can be taken away.
    engine::Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(games->openScreen(), nullptr);
}
