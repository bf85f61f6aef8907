/*
 * Checks how a player's sign-in becomes at most one analytics event a day, and how events reach a
 * file as JSON lines. AnalyticsManager asks the current service whether it is ready, compares the
 * clock's day with the days stored in PlayerPrefs, and logs the event; the fixture's tests put a
 * recording fake behind it, the others use the local file service. Engine, PlayerPrefs, the
 * current service and the clock are process-wide, so they are set up before the first
 * AnalyticsManager::Instance() and put back afterwards. Where the answer comes late from another
 * thread, a frame is run before the events are read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/profile/Account.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LocalAnalyticsService.h"
#include "support/TestSupport.h"

using engine::PlayerPrefs;
using namespace std::chrono;

namespace {

// Records events and answers the readiness check when asked to, on a thread
// of its own, as a real service would.
class FakeAnalytics : public AnalyticsService {
public:
    bool available = true;
    // Holds the answer back until Answer(), as a service on the network would.
    bool answerLater = false;
    std::vector<std::pair<std::string, std::vector<Param>>> events;
    void CheckReady(std::function<void(bool)> answer) override {
        ++checks;
        if (answerLater) {
            held = std::move(answer);
            return;
        }
        // The thread is joined at once, so the answer comes from another thread and yet has been
        // given when CheckReady() returns; that is why tests can read IsInit() right after
        // Instance().
        std::thread([answer, ok = available] { answer(ok); }).join();
    }
    // The held answer, given on another thread.
    void Answer(bool ok) {
        ASSERT_TRUE(held) << "no readiness check is waiting";
        std::thread([answer = std::move(held), ok] { answer(ok); }).join();
        // A moved-from std::function may still look filled, so it is cleared for the assertion
        // above to mean something at the next call.
        held = nullptr;
    }
    std::function<void(bool)> held;
    void LogEvent(const std::string& name, const std::vector<Param>& params) override {
        events.emplace_back(name, params);
    }
    int checks = 0;
};

class AnalyticsTest : public ::testing::Test {
protected:
    // The manager asks for readiness when it is first created, so the preferences and the service
    // have to be in place before a test calls Instance().
    void SetUp() override {
        engine::Engine::Reset();
        PlayerPrefs::Open(dir.path() / "prefs.json");
        service = std::make_shared<FakeAnalytics>();
        AnalyticsService::SetCurrent(service);
        SetToday(2026y / 3 / 7);
    }
    void TearDown() override {
        AnalyticsService::SetCurrent(nullptr);
        Account::Instance()->setClock(nullptr);
        PlayerPrefs::Close();
        engine::Engine::Reset();
    }
    void SetToday(year_month_day day) {
        // The clock stands still at 10:00 of the given day until the next SetToday(); the instant
        // is copied into the lambda, which outlives this call.
        const auto t = local_days(day) + hours(10);
        Account::Instance()->setClock([t] { return Account::LocalTime(floor<seconds>(t)); });
    }
    std::vector<std::string> Names(size_t event) const {
        std::vector<std::string> out;
        // Keeps the order in which the parameters were sent. at() throws for a missing event, so
        // the tests assert the count first.
        for (const auto& [name, value] : service->events.at(event).second)
            out.push_back(name + "=" + std::to_string(value));
        return out;
    }

    testsupport::TempDir dir;
    std::shared_ptr<FakeAnalytics> service;
};

}  // namespace

TEST_F(AnalyticsTest, TheFirstStartStoresTheDayAndSendsRetentionZero) {
    AnalyticsManager* manager = AnalyticsManager::Instance();
    EXPECT_TRUE(manager->IsInit());
    manager->SignIn();
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(service->events[0].first, "login");
    EXPECT_EQ(Names(0),
              (std::vector<std::string>{"Year=2026", "Month=3", "Day=7", "Login=1", "Retention_0=1"}));
    // The stored day has no padding: 7 March is 2026_3_7, not 2026_03_07.
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kFirstLogin), "2026_3_7");
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kLoginEvent), "2026_3_7");

    // The same day again: nothing more.
    manager->SignIn();
    EXPECT_EQ(service->events.size(), 1u);
    // Later calls reuse the manager and its readiness.
    EXPECT_EQ(AnalyticsManager::Instance(), manager);
    EXPECT_EQ(service->checks, 1);
}

TEST_F(AnalyticsTest, TheRetentionDayCountsWholeDaysForAWeek) {
    PlayerPrefs::SetString(AnalyticsManager::kFirstLogin, "2026_2_26");
    PlayerPrefs::SetString(AnalyticsManager::kLoginEvent, "2026_2_26");
    AnalyticsManager* manager = AnalyticsManager::Instance();
    // 2026 is no leap year, so from 26 February it is 3 days to 1 March and 7 to 5 March, the last
    // day counted. The 6th is day 8 and gives -1, as does the same date a year on, which a
    // comparison of day and month alone would take for 0.
    const std::vector<std::pair<year_month_day, int>> cases = {{2026y / 2 / 26, 0},
                                                               {2026y / 3 / 1, 3},
                                                               {2026y / 3 / 5, 7},
                                                               {2026y / 3 / 6, -1},
                                                               {2027y / 2 / 26, -1}};
    for (const auto& [day, retention] : cases) {
        SetToday(day);
        EXPECT_EQ(manager->GetRetention(), retention) << static_cast<int>(static_cast<unsigned>(day.day()));
    }

    SetToday(2026y / 3 / 1);
    manager->SignIn();
    ASSERT_EQ(service->events.size(), 1u);
    // The date in the event is that of the first login, not of this sign-in: 26 February, though
    // the clock says 1 March.
    EXPECT_EQ(Names(0),
              (std::vector<std::string>{"Year=2026", "Month=2", "Day=26", "Login=1", "Retention_3=1"}));
    // Eleven days after the first login: the event is still sent, but without a Retention
    // parameter.
    SetToday(2026y / 3 / 9);
    manager->SignIn();
    ASSERT_EQ(service->events.size(), 2u);
    EXPECT_EQ(Names(1), (std::vector<std::string>{"Year=2026", "Month=2", "Day=26", "Login=1"}));
}

TEST_F(AnalyticsTest, AClockSetBackInTheSameMonthSendsNothing) {
    PlayerPrefs::SetString(AnalyticsManager::kFirstLogin, "2026_3_1");
    PlayerPrefs::SetString(AnalyticsManager::kLoginEvent, "2026_3_7");
    // The first login of 1 March would still give a retention of 5, so it is the stored event day,
    // later than today, that stops the sign-in. That day must stay, or the 7th could be sent
    // twice.
    SetToday(2026y / 3 / 6);
    AnalyticsManager::Instance()->SignIn();
    EXPECT_TRUE(service->events.empty());
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kLoginEvent), "2026_3_7");
}

TEST_F(AnalyticsTest, NothingIsSentWhileTheServiceIsNotReady) {
    service->available = false;
    AnalyticsManager* manager = AnalyticsManager::Instance();
    EXPECT_FALSE(manager->IsInit());
    manager->SignIn();
    EXPECT_TRUE(service->events.empty());
    // The day is not taken either, so the next start tries again.
    EXPECT_FALSE(PlayerPrefs::HasKey(AnalyticsManager::kLoginEvent));
}

TEST_F(AnalyticsTest, AnUnreadableStoredDayStartsAfresh) {
    // A letter in the year and only two parts: neither stored day can be read, so today replaces
    // the first login and the count begins at 0.
    PlayerPrefs::SetString(AnalyticsManager::kFirstLogin, "20x6_3");
    PlayerPrefs::SetString(AnalyticsManager::kLoginEvent, "garbage");
    AnalyticsManager::Instance()->SignIn();
    ASSERT_EQ(service->events.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kFirstLogin), "2026_3_7");
    EXPECT_EQ(Names(0).back(), "Retention_0=1");
}

TEST_F(AnalyticsTest, ASignInAskedBeforeTheServiceAnswersIsMadeOnceWhenItAnswersReady) {
    // The start's order: the manager, its check under way, and the sign-in at once.
    const struct {
        const char* firstLogin;  // stored by an earlier start, or none
        const char* retention;   // the last parameter of the event
    } cases[] = {{nullptr, "Retention_0=1"}, {"2026_3_4", "Retention_3=1"}};
    for (const auto& c : cases) {
        // A fresh process on the same preferences.
        engine::Engine::Reset();
        PlayerPrefs::DeleteAll();
        SetToday(2026y / 3 / 7);
        if (c.firstLogin) {
            PlayerPrefs::SetString(AnalyticsManager::kFirstLogin, c.firstLogin);
            PlayerPrefs::SetString(AnalyticsManager::kLoginEvent, c.firstLogin);
        }
        service->events.clear();
        service->answerLater = true;
        AnalyticsManager* manager = AnalyticsManager::Instance();
        manager->SignIn();
        engine::Engine::Frame(1.0 / 60.0);
        EXPECT_TRUE(service->events.empty()) << "nothing before the answer";
        EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kFirstLogin, "none"),
                  c.firstLogin ? c.firstLogin : "none");

        service->Answer(true);
        // The answer was given on another thread; the event is looked for only after the main
        // thread has run a frame.
        engine::Engine::Frame(1.0 / 60.0);
        ASSERT_EQ(service->events.size(), 1u) << (c.firstLogin ? c.firstLogin : "first start");
        EXPECT_EQ(Names(0).back(), c.retention);
        EXPECT_EQ(PlayerPrefs::GetString(AnalyticsManager::kLoginEvent), "2026_3_7");
        // Once: neither more frames nor a second request send it again.
        engine::Engine::Frame(1.0 / 60.0);
        manager->SignIn();
        EXPECT_EQ(service->events.size(), 1u);
    }
}

TEST_F(AnalyticsTest, ASignInWaitingForAnAnswerOfNoIsDropped) {
    service->answerLater = true;
    AnalyticsManager* manager = AnalyticsManager::Instance();
    manager->SignIn();
    service->Answer(false);
    engine::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(service->events.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(AnalyticsManager::kLoginEvent));
    // A later answer of yes (a check asked again) does not bring the old request back.
    manager->Init();
    service->Answer(true);
    engine::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(service->events.empty());
}

TEST(LocalAnalyticsTest, TheStartsSignInIsWrittenWhateverTheWorkersTiming) {
    testsupport::TempDir dir;
    engine::Engine::Reset();
    PlayerPrefs::Open(dir.path() / "prefs.json");
    auto local = std::make_shared<LocalAnalyticsService>(dir.path(), true);
    AnalyticsService::SetCurrent(local);
    AnalyticsManager::Instance()->SignIn();
    // Join() makes sure the worker has answered, and the frame lets a waiting sign-in go out. If
    // the worker was quicker than SignIn(), the line is already there; both ways leave exactly
    // one.
    local->Join();
    engine::Engine::Frame(1.0 / 60.0);
    std::ifstream in(local->filePath());
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    EXPECT_EQ(lines, 1);
    // There is no fixture here, so the process-wide state is put back by hand. The checks before
    // it are EXPECTs, as a failed ASSERT would return early and skip this.
    AnalyticsService::SetCurrent(nullptr);
    PlayerPrefs::Close();
    engine::Engine::Reset();
}

// A page has no threads: there the answer comes at once, on the caller's thread.
TEST(LocalAnalyticsTest, WithoutWorkerThreadsTheReadinessAnswersAtOnce) {
    testsupport::TempDir dir;
    for (bool enabled : {true, false}) {
        LocalAnalyticsService local(dir.path(), enabled, false);
        int answers = 0;
        // Starts as the opposite of the expected value, so a callback that never ran could not
        // pass.
        bool ready = !enabled;
        std::thread::id answeredOn;
        local.CheckReady([&](bool ok) {
            ++answers;
            ready = ok;
            answeredOn = std::this_thread::get_id();
        });
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(ready, enabled);
        EXPECT_EQ(answeredOn, std::this_thread::get_id());
    }
}

TEST(LocalAnalyticsTest, EventsBecomeJsonLinesAndTheReadinessAnswersOnAWorker) {
    testsupport::TempDir dir;
    LocalAnalyticsService local(dir.path(), true);
    std::thread::id answeredOn;
    bool ready = false;
    local.CheckReady([&](bool ok) {
        ready = ok;
        answeredOn = std::this_thread::get_id();
    });
    // The callback writes local variables from the worker's thread, so they may be read only after
    // the join.
    local.Join();
    EXPECT_TRUE(ready);
    EXPECT_NE(answeredOn, std::this_thread::get_id());

    local.LogEvent("login", {{"Year", 2026}, {"Login", 1}});
    local.LogEvent("login", {{"Retention_1", 1}});
    // The service is still alive, so each event has to be in the file by the time LogEvent()
    // returns.
    std::ifstream in(local.filePath());
    // ordered_json keeps the keys as written; plain json would sort them and dump Login before
    // Year.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "login");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"Year":2026,"Login":1})");
    EXPECT_EQ(lines[1]["params"]["Retention_1"], 1);
}

// The sign-in is written on the main thread: a FIFO at the journal's name
// must not hold the game, and a link must not carry the line elsewhere.
TEST(LocalAnalyticsTest, ALinkOrAFifoAtTheJournalsNameIsSetAside) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        testsupport::TempDir dir;
        LocalAnalyticsService local(dir.path(), true);
        { std::ofstream(dir / "victim") << "precious"; }
        std::optional<testsupport::FifoWatchdog> watchdog;
        if (fifo)
            watchdog.emplace(local.filePath());
        else
            std::filesystem::create_symlink(dir / "victim", local.filePath());
        testsupport::LogCapture log;
        local.LogEvent("login", {{"Login", 1}});
        if (watchdog) {
            EXPECT_FALSE(watchdog->rescued()) << "the sign-in waited on the FIFO";
        }
        EXPECT_EQ(log.Count("kept aside as analytics.jsonl.bad"), 1) << testing::PrintToString(log.lines());
        // Had the line been written through the link, it would have landed in this file.
        std::ifstream victim(dir / "victim");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
        std::ifstream in(local.filePath());
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(nlohmann::ordered_json::parse(line)["params"]["Login"], 1);
    }
}

TEST(LocalAnalyticsTest, SwitchedOffItIsNeverReadyAndWritesNothing) {
    testsupport::TempDir dir;
    engine::Engine::Reset();
    PlayerPrefs::Open(dir.path() / "prefs.json");
    auto local = std::make_shared<LocalAnalyticsService>(dir.path(), false);
    AnalyticsService::SetCurrent(local);
    AnalyticsManager* manager = AnalyticsManager::Instance();
    // Without the join, IsInit() could be false merely because the answer had not come yet.
    local->Join();
    EXPECT_FALSE(manager->IsInit());
    manager->SignIn();
    // Called past the manager, so the service itself has to refuse the event.
    local->LogEvent("login", {{"Login", 1}});
    EXPECT_FALSE(std::filesystem::exists(local->filePath()));
    AnalyticsService::SetCurrent(nullptr);
    PlayerPrefs::Close();
    engine::Engine::Reset();
}
