#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/simulator/RunSimulator.h"
#include "content/ContentRegistry.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/ActorUnit.h"
#include "game/play/BoxItem.h"
#include "game/play/InGameMgr.h"
#include "game/play/Popup_Continue.h"
#include "game/play/RunRecord.h"
#include "game/profile/Account.h"
#include "game/screens/Popup_PieceAds.h"
#include "game/services/GamesService.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// A spot in the middle of the screen that no element of the display covers.
constexpr engine::Vector2 kOpenScreen{540.f, 960.f};
constexpr int kStartFrames = 600;
// A seed on which the automatic player lasts into a fever.
constexpr uint32_t kFeverSeed = 7;
constexpr int kRunFrames = 60 * 60 * 5;
// A tap this far from the coming box (world units) lands it, as a practised finger would.
constexpr float kTapReach = 4.5f;

bool ReadyForRun() {
    return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
           GLOBAL::eInGameState == ED::InGameState::Ready;
}

// What the player does in one recorded run, frame by frame.
struct Steer {
    // Before the run is set up: the account as this player has it.
    std::function<void(Account&)> account;
    // Every frame of the run, before it is stepped; `frame` counts from 0.
    std::function<void(engine::HeadlessApp&, InGameMgr&, int64_t frame)> frame;
    bool taps = false;  // jump by tapping the screen, not by the automatic player
    uint32_t seed = 5;
};

}  // namespace

// Plays one run as a person would (by taps, or with the automatic player and
// the display's buttons), takes its record, and replays the record in a new
// game on a fresh data folder, as `skyhop replay` does.
class RunRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::BuiltAssets())
            GTEST_SKIP() << "no built resource folder";
    }
    void TearDown() override {
        app.reset();
        GamesService::SetCurrent(nullptr);
        testsupport::ResetPlayState();
    }

    // A new game on `data`; with `load`, in the play scene and ready for a run.
    void Start(const fs::path& data, uint32_t seed, bool load = true) {
        app.reset();
        GamesService::SetCurrent(nullptr);
        testsupport::ResetPlayState();
        content::RegisterAll();
        engine::HeadlessApp::Config c;
        c.dataDir = data;
        c.assetsDir = testsupport::BuiltAssets();
        c.seed = seed;
        c.identity.version = "test-version";
        app = std::make_unique<engine::HeadlessApp>(c);
        if (!load)
            return;
        ASSERT_TRUE(app->LoadScene("InGame"));
        ASSERT_TRUE(app->StepUntil(ReadyForRun, kStartFrames));
    }

    // Plays the run and returns its record (in its file's form and back).
    std::optional<RunRecord> Play(const Steer& steer) {
        Start(dir.path() / "played", steer.seed);
        InGameMgr* mgr = InGameMgr::Instance();
        if (steer.account) {
            steer.account(*Account::Instance());
            mgr->setReady();
        }
        bool finished = false;
        RunRecord record;
        auto onFinish = [&] {
            finished = true;
            record = mgr->RECORD();
        };
        const bool started = steer.taps ? mgr->setPlay(onFinish) : mgr->setPlay_Auto(onFinish);
        EXPECT_TRUE(started);
        if (!started)
            return std::nullopt;
        int nRemembered = 0;
        for (int64_t f = 0; f < kRunFrames && !finished; ++f) {
            if (steer.frame)
                steer.frame(*app, *mgr, f);
            if (steer.taps)
                TapWhenABoxIsNear(*mgr, nRemembered);
            app->Step(1);
            frames = f + 1;
        }
        EXPECT_TRUE(finished) << "the run did not end";
        if (!finished)
            return std::nullopt;
        std::string why;
        std::optional<RunRecord> read = RunRecord::Parse(record.ToText(), why);
        EXPECT_TRUE(read) << why;
        return read;
    }

    // The person's finger: a tap as the next box comes within reach.
    void TapWhenABoxIsNear(InGameMgr& mgr, int& nRemembered) {
        if (GLOBAL::eInGameState != ED::InGameState::Play || mgr.IsHeld() || !mgr.m_scrUnit)
            return;
        for (auto& box : mgr.m_listBoxItem) {
            if (!box || !box->IsMove())
                continue;
            const float dx =
                box->transform()->localPosition().x - mgr.m_scrUnit->transform()->localPosition().x;
            if (box->m_nIndex != nRemembered && std::fabs(dx) <= kTapReach) {
                nRemembered = box->m_nIndex;
                app->Tap(kOpenScreen);
            }
            return;
        }
    }

    ::Replay Replay(const RunRecord& record) {
        // A fresh folder each time: the replay is a start of its own, as the command's.
        Start(dir.path() / ("replayed-" + std::to_string(++replays)), record.seed, false);
        return ReplayRun(*app, record);
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::HeadlessApp> app;
    int64_t frames = 0;
    int replays = 0;
};

namespace {

void TakeTheContinue(engine::HeadlessApp& app) {
    auto* popup = dynamic_cast<Popup_Continue*>(UIPopupMgr::Instance()->getPopup(PopupType::Continue));
    if (popup && UIPopupMgr::Instance()->IsEnable(PopupType::Continue)) {
        app.device().SetInternetReachable(true);
        popup->Event_PlayAds();
    }
}

struct Case {
    const char* name;
    Steer steer;
    // What the run must have had, so the case tests what it says.
    std::function<bool(const RunStats&, const RunRecord&)> had;
};

// A player with runs behind them and no piece yet finds one on floor 10.
void APieceOnFloorTen(Account& a) {
    a.m_nInGameCount = 1;
    a.m_nPieceInGameCount = 0;
}

}  // namespace

TEST_F(RunRecordTest, EachRunReplaysToTheSameReport) {
    const auto count = [](const RunRecord& r, RunRecord::Kind k) {
        int n = 0;
        for (const auto& e : r.events)
            n += e.kind == k ? 1 : 0;
        return n;
    };
    const Case cases[] = {
        {"plain, by taps",
         {nullptr, nullptr, true},
         [&](const RunStats& s, const RunRecord& r) {
             return s.floors > 3 && count(r, RunRecord::Kind::Jump) > 3;
         }},
        {"a continue taken",
         {nullptr, [](engine::HeadlessApp& app, InGameMgr&, int64_t) { TakeTheContinue(app); }},
         [](const RunStats& s, const RunRecord&) { return s.continueTaken; }},
        {"a fever",
         {nullptr,
          [](engine::HeadlessApp&, InGameMgr& mgr, int64_t f) {
              // Perfect from the start until the fever comes, then the player's own landings.
              if (f == 0 || (mgr.m_bIsTestForcePerfectAuto && mgr.IsFever()))
                  mgr.flipForcePerfectAuto();
          },
          false, kFeverSeed},
         [&](const RunStats& s, const RunRecord& r) {
             return s.fevers > 0 && count(r, RunRecord::Kind::PerfectOff) == 1;
         }},
        {"a piece caught",
         {APieceOnFloorTen, nullptr},
         [](const RunStats& s, const RunRecord&) { return s.pieceIndex == 10 && s.pieceCollected; }},
        {"a pause in the middle",
         {nullptr,
          [](engine::HeadlessApp&, InGameMgr& mgr, int64_t f) {
              // Not a whole number of fixed steps long: the steps after it fall
              // into the frames differently than without it.
              if (f == 300)
                  mgr.setPause(true);
              if (f == 417)
                  mgr.setPause(false);
          }},
         [](const RunStats& s, const RunRecord& r) {
             // The pause and the count back in, as one hold.
             return s.floors > 5 && r.holds.size() == 1 && r.holds[0].frames > 117;
         }},
        {"a pause during the countdown, and the piece-coin offer at the end",
         {APieceOnFloorTen,
          [shownAt = int64_t{-1}](engine::HeadlessApp&, InGameMgr& mgr, int64_t f) mutable {
              if (f == 20)
                  mgr.setPause(true);
              if (f == 53)
                  mgr.setPause(false);
              // The automatic player climbs to the piece; then the player's own
              // hands, which let the stack fall and see the offer.
              if (mgr.m_bIsGetPiece && mgr.m_bIsAuto)
                  mgr.setPlay_Auto(nullptr);
              UIPopupMgr* popups = UIPopupMgr::Instance();
              auto* offer = dynamic_cast<Popup_PieceAds*>(popups->getPopup(PopupType::PieceAds));
              if (!offer || !popups->IsEnable(PopupType::PieceAds))
                  return;
              if (shownAt < 0)
                  shownAt = f;
              if (f - shownAt == 77)
                  offer->Event_Cancel();
          }},
         [](const RunStats& s, const RunRecord& r) {
             return s.pieceCollected && r.pieceOfferFrames >= 77 && r.holds.size() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RunRecord> record = Play(c.steer);
        ASSERT_TRUE(record);
        const RunStats played = record->stats;
        EXPECT_TRUE(c.had(played, *record)) << "the run did not have what the case is about: "
                                            << RunReportLine({record->run, played, record->frames, false})
                                            << " events " << record->events.size();
        EXPECT_EQ(record->frames, frames);
        const ::Replay replay = Replay(*record);
        ASSERT_EQ(replay.end, SimulationEnd::Done);
        const SimulatedRun asPlayed{record->run, played, record->frames, false};
        EXPECT_EQ(RunReportLine(replay.run), RunReportLine(asPlayed));
        EXPECT_EQ(replay.run.stats.continueTaken, played.continueTaken);
    }
}

TEST_F(RunRecordTest, ARunOnUnevenFramesReplaysAtAnEvenRateToTheSameRun) {
    // Frames from 1/200 s to 1/15 s, as a busy window would get them.
    std::mt19937 jitter(3);
    std::uniform_real_distribution<double> length(1.0 / 200.0, 1.0 / 15.0);
    Steer uneven{nullptr,
                 [&](engine::HeadlessApp& a, InGameMgr&, int64_t) { a.SetFrameSeconds(length(jitter)); },
                 true};
    const std::optional<RunRecord> record = Play(uneven);
    ASSERT_TRUE(record);
    ASSERT_GT(record->stats.floors, 3);
    const ::Replay replay = Replay(*record);
    ASSERT_EQ(replay.end, SimulationEnd::Done);
    const RunStats& a = record->stats;
    const RunStats& b = replay.run.stats;
    EXPECT_EQ(b.score, a.score);
    EXPECT_EQ(b.floors, a.floors);
    EXPECT_EQ(b.perfects, a.perfects);
    EXPECT_EQ(b.longestChain, a.longestChain);
    EXPECT_EQ(b.goldCredited, a.goldCredited);
    EXPECT_EQ(b.continueOffered, a.continueOffered);
    // The same fixed steps; the frames they came in are the replay's own (1/60 s).
    EXPECT_EQ(replay.steps, record->steps);

    // Replayed twice, the same frames too.
    const ::Replay again = Replay(*record);
    EXPECT_EQ(RunReportLine(again.run), RunReportLine(replay.run));
}

TEST_F(RunRecordTest, APersonsRunIsKeptInTheDataFolderAndReplaysFromThere) {
    const std::optional<RunRecord> record = Play({nullptr, nullptr, true});
    ASSERT_TRUE(record);
    const fs::path data = dir.path() / "played";
    const auto files = RunRecordStore::Files(data);
    ASSERT_EQ(files.size(), 2u);  // the run, and the best run
    EXPECT_EQ(files[0].filename(), "run-000001.run");
    EXPECT_EQ(files[1].filename(), RunRecordStore::kBestName);
    const std::optional<std::string> text = engine::FileUtil::ReadFile(files[0]);
    ASSERT_TRUE(text);
    EXPECT_LT(text->size(), 8000u) << "a record is a few kilobytes";
    std::string why;
    const std::optional<RunRecord> kept = RunRecord::Parse(*text, why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->version, "test-version");
    const ::Replay replay = Replay(*kept);
    ASSERT_EQ(replay.end, SimulationEnd::Done);
    EXPECT_EQ(replay.run.stats.score, record->stats.score);
    EXPECT_EQ(replay.run.frames, record->frames);
}

TEST(RunRecordStoreTest, KeepsTheLastTwentyAndTheBest) {
    testsupport::TempDir dir;
    RunRecord r;
    r.version = "v";
    for (int i = 1; i <= 25; ++i) {
        r.run = i;
        r.stats.score = i == 7 ? 500 : i;
        ASSERT_TRUE(RunRecordStore::Keep(dir.path(), r));
    }
    const auto files = RunRecordStore::Files(dir.path());
    ASSERT_EQ(files.size(), 21u);
    EXPECT_EQ(files.front().filename(), "run-000006.run");
    EXPECT_EQ(files[19].filename(), "run-000025.run");
    std::string why;
    const auto best = RunRecord::Parse(*engine::FileUtil::ReadFile(files.back()), why);
    ASSERT_TRUE(best) << why;
    EXPECT_EQ(best->run, 7);
}

TEST(RunRecordFormatTest, DamagedTruncatedAndForeignRecordsAreRefused) {
    RunRecord r;
    r.version = "v";
    r.events = {{50, RunRecord::Kind::PlayBegins}, {80, RunRecord::Kind::Jump}};
    r.spawns = {{1, 2, 3, 4}};
    const std::string good = r.ToText();
    std::string why;
    ASSERT_TRUE(RunRecord::Parse(good, why)) << why;

    std::string flipped = good;
    flipped[flipped.find("\\\"run\\\":1") + 8] = '2';
    const struct {
        const char* name;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a digit changed", flipped},
        {"not ours", R"({"m_cArrayData":[]})"},
        {"another format",
         std::string(good).replace(good.find("\"format_version\":1"), 18, "\"format_version\":9")},
        {"not JSON", "\x89PNG\r\n"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        why.clear();
        EXPECT_FALSE(RunRecord::Parse(b.text, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(RunRecordFormatTest, HoldsAndTheOfferWaitAreKeptOnlyWhenARunHadThem) {
    RunRecord r;
    r.version = "v";
    // A run never held reads as a record written before holds were kept.
    const std::string plain = r.ToText();
    EXPECT_EQ(plain.find("holds"), std::string::npos);
    EXPECT_EQ(plain.find("piece_offer_frames"), std::string::npos);
    std::string why;
    std::optional<RunRecord> read = RunRecord::Parse(plain, why);
    ASSERT_TRUE(read) << why;
    EXPECT_TRUE(read->holds.empty());
    EXPECT_EQ(read->pieceOfferFrames, 0);

    // Two holds back to back, as a pause during the count back in makes.
    r.holds = {{0, 30}, {30, 5}, {400, 207}};
    r.pieceOfferFrames = 77;
    read = RunRecord::Parse(r.ToText(), why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->holds.size(), 3u);
    EXPECT_EQ(read->holds[2].afterFrame, 400);
    EXPECT_EQ(read->holds[2].frames, 207);
    EXPECT_EQ(read->pieceOfferFrames, 77);

    const struct {
        const char* name;
        std::vector<RunRecord::Hold> holds;
        int64_t offer;
    } bad[] = {
        {"a hold of no frames", {{10, 0}}, 0},
        {"holds out of order", {{100, 5}, {20, 5}}, 0},
        {"holds overlapping", {{100, 50}, {120, 5}}, 0},
        {"a hold before the run", {{-3, 5}}, 0},
        {"an offer wait below zero", {}, -1},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        r.holds = b.holds;
        r.pieceOfferFrames = b.offer;
        why.clear();
        EXPECT_FALSE(RunRecord::Parse(r.ToText(), why));
        EXPECT_FALSE(why.empty());
    }
}
