/*
 * Stands in for a platform's games service by keeping leaderboards and achievements in one local
 * JSON file and showing them on screens of the game's own. Initialise loads the file once into two
 * maps, and the methods that read or change those maps call it first, so callers need no set
 * order. Each report that changes the maps rewrites the whole file through save. The Show methods
 * open a screen through openOver, which tracks the single open one in m_screen, and fill it from
 * the maps.
 */
#include "game/services/LocalGamesService.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIRoot.h"
#include "game/services/SocialController.h"
#include "game/services/UI_GamesScreen.h"

using nlohmann::json;

namespace {

// The file is ours and small; anything far larger is not.
constexpr std::size_t kMaxFileBytes = 1u * 1024u * 1024u;

}  // namespace

// An empty clock falls back to the system time, so m_clock can be called without a check.
LocalGamesService::LocalGamesService(std::filesystem::path dataFolder, std::string leaderboardId,
                                     std::vector<AchievementDef> achievements, Account::Clock clock)
    : m_file(std::move(dataFolder) / kFileName),
      m_strLeaderboard(std::move(leaderboardId)),
      m_listDef(std::move(achievements)),
      m_clock(clock ? std::move(clock) : Account::Clock(&Account::SystemNow)) {}

std::shared_ptr<LocalGamesService> LocalGamesService::ForThisGame(std::filesystem::path dataFolder) {
    const SocialController::Ids ids = SocialController::SettingIds();
    // Looks the account up on each call instead of keeping a pointer, so the counters below are
    // read when the achievements screen is filled, not when this list is built.
    auto account = [] { return Account::Instance(); };
    std::vector<AchievementDef> defs = {
        {ids.av_3_gameplay, "Ach_3Play", "Ach_3Play_Info", 3,
         [account] { return int64_t(account()->INGAME_COUNT()); }},
        {ids.av_100_gameplay, "Ach_100Play", "Ach_100Play_Info", 100,
         [account] { return int64_t(account()->INGAME_COUNT()); }},
        {ids.av_10000_points, "Ach_10000Accu", "Ach_10000Accu_Info", 10000,
         [account] { return int64_t(account()->ACCU_SCORE()); }},
        {ids.av_best_1000_points, "Ach_1000Score", "Ach_1000Score_Info", 1000,
         [account] { return int64_t(account()->BEST_SCORE()); }},
        {ids.av_complete_picture, "Ach_1Picture", "Ach_1Picture_Info", 1,
         [account] { return int64_t(account()->Achievment_1Picture() != 0 ? 1 : 0); }},
    };
    return std::make_shared<LocalGamesService>(std::move(dataFolder), ids.lb_best_score, std::move(defs));
}

std::string LocalGamesService::today() const {
    const std::chrono::year_month_day d(std::chrono::floor<std::chrono::days>(m_clock()));
    // Padded with zeros: 7 March 2019 reads 2019.03.07.
    return fmt::format("{:04}.{:02}.{:02}", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                       static_cast<unsigned>(d.day()));
}

void LocalGamesService::Initialise() {
    if (m_bIsLoaded)
        return;
    // Set before loading, so a load that fails is not tried again and the service carries on with
    // empty maps.
    m_bIsLoaded = true;
    load();
}

// Reads into local maps and moves them into the members only when the whole layout has passed, so
// a bad file never leaves half its entries behind. False means the file was refused; a missing
// file is a normal first start.
bool LocalGamesService::load() {
    m_dicScores.clear();
    m_dicAchievement.clear();
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return true;
    std::string why;
    std::optional<std::string> text = engine::FileUtil::ReadFile(m_file, kMaxFileBytes, &why);
    std::map<std::string, std::vector<Score>> scores;
    std::map<std::string, AchievementState> achievements;
    bool ok = false;
    int refused = 0;
    if (text) {
        // With exceptions switched off, broken JSON comes back as a discarded value, which is not
        // an object, so the next test catches bad syntax and a wrong top level alike.
        const json doc = json::parse(*text, nullptr, false);
        ok = doc.is_object();
        if (ok && doc.contains("leaderboards")) {
            const json& boards = doc["leaderboards"];
            // Each failure clears ok, and the loop conditions test it, so nothing more is read
            // after the first wrong shape. A document without this key is accepted as having no
            // scores.
            ok = boards.is_object();
            for (auto it = boards.begin(); ok && it != boards.end(); ++it) {
                ok = it.value().is_array();
                for (const json& row : ok ? it.value() : json::array()) {
                    ok = ok && row.is_object() && row.contains("score") && row["score"].is_number_integer() &&
                         row.contains("date") && row["date"].is_string();
                    // A malformed row refuses the whole file, unlike an out-of-range score, which
                    // costs only its own row.
                    if (!ok)
                        break;
                    // A run scores what an int holds; anything else was not written by the game
                    // (2^64 - 1 would read back as -1), so that row goes and the board keeps the rest.
                    const json& score = row["score"];
                    // The parser stores non-negative integers as unsigned and negative ones as
                    // signed, so each kind is compared in its own type before any conversion.
                    // 2147483647 is kept, 3000000000 fails the first branch and -5 the second.
                    const bool inRange =
                        score.is_number_unsigned()
                            ? score.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                            : score.get<int64_t>() >= 0 &&
                                  score.get<int64_t>() <= std::numeric_limits<int>::max();
                    if (!inRange) {
                        ++refused;
                        continue;
                    }
                    scores[it.key()].push_back({score.get<int64_t>(), row["date"].get<std::string>()});
                }
            }
        }
        if (ok && doc.contains("achievements")) {
            const json& list = doc["achievements"];
            ok = list.is_object();
            for (auto it = list.begin(); ok && it != list.end(); ++it) {
                const json& a = it.value();
                ok = a.is_object() && a.contains("progress") && a["progress"].is_number() &&
                     a.contains("date") && a["date"].is_string();
                // Out-of-range progress is pulled into range rather than refused: a stored 140
                // loads as 100.
                if (ok)
                    achievements[it.key()] = {std::clamp(a["progress"].get<double>(), 0.0, 100.0),
                                              a["date"].get<std::string>()};
            }
        }
        if (!ok)
            why = "not the games file's layout";
    }
    // Reached both when the file could not be read and when its layout was wrong; why holds the
    // reason in either case. The members were cleared at the start, so they stay empty.
    if (!ok) {
        // Kept aside for a look rather than overwritten by the next save.
        engine::Debug::LogWarning("games file could not be read ({}); moved aside as .bad", why);
        engine::FileUtil::MoveAside(m_file, ".bad");
        return false;
    }
    if (refused > 0)
        engine::Debug::LogWarning("games file: {} score(s) out of range left out; the other entries are kept",
                                  refused);
    for (auto& [id, list] : scores) {
        // ReportScore's binary search needs every board in descending order, which a file does not
        // guarantee. The stable sort leaves equal scores in file order, so the earlier run stays
        // ahead.
        std::stable_sort(list.begin(), list.end(),
                         [](const Score& a, const Score& b) { return a.score > b.score; });
        if (list.size() > kMaxScores)
            list.resize(kMaxScores);
    }
    m_dicScores = std::move(scores);
    m_dicAchievement = std::move(achievements);
    return true;
}

// Writes both maps in full on every call, so the maps must already hold the loaded data or the
// stored entries would be lost.
bool LocalGamesService::save() const {
    json doc = json::object();
    json boards = json::object();
    for (const auto& [id, list] : m_dicScores) {
        json rows = json::array();
        for (const Score& s : list)
            rows.push_back({{"score", s.score}, {"date", s.date}});
        boards[id] = std::move(rows);
    }
    json achievements = json::object();
    for (const auto& [id, a] : m_dicAchievement)
        achievements[id] = {{"progress", a.progress}, {"date", a.date}};
    doc["leaderboards"] = std::move(boards);
    doc["achievements"] = std::move(achievements);
    std::string why;
    // Text that is not valid UTF-8 is written with replacement characters, since dump would
    // otherwise throw.
    if (!engine::FileUtil::WriteFileAtomic(m_file, doc.dump(1, ' ', false, json::error_handler_t::replace),
                                           &why)) {
        engine::FileUtil::NoteFailedSave();
        engine::Debug::LogWarning("games file could not be written: {}", why);
        return false;
    }
    return true;
}

// Signing in has nothing to check, so it answers true even when the file had to be moved aside.
void LocalGamesService::Authenticate(Answer answer) {
    Initialise();
    m_bIsSignedIn = true;
    if (answer)
        answer(true);
}

void LocalGamesService::ReportScore(const std::string& leaderboardId, int64_t score, Answer answer) {
    Initialise();
    // An unknown board is created empty here, so its first score needs no special case.
    std::vector<Score>& list = m_dicScores[leaderboardId];
    // After every equal score: the earlier run keeps its place.
    auto at = std::upper_bound(list.begin(), list.end(), score,
                               [](int64_t value, const Score& s) { return value > s.score; });
    // The insertion index is the rank the score would take: with 900, 700, 700 stored, a new 700
    // gets index 3 and is kept only when kMaxScores is above 3.
    const bool kept = static_cast<size_t>(at - list.begin()) < kMaxScores;
    if (kept) {
        list.insert(at, Score{score, today()});
        // The insert can leave the list one over the limit; cutting the end drops the lowest
        // score.
        if (list.size() > kMaxScores)
            list.resize(kMaxScores);
    }
    // A score below the kept ones is not an error: the board just has no room.
    const bool ok = !kept || save();
    if (answer)
        answer(ok);
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress, Answer answer) {
    Initialise();
    AchievementState& a = m_dicAchievement[achievementId];
    // Must be read before progress changes, since the date is set only on the step from unearned
    // to earned.
    const bool wasEarned = a.earned();
    // Progress never goes back, and an earned achievement keeps its first date.
    a.progress = std::max(a.progress, std::clamp(progress, 0.0, 100.0));
    // Reports of 40, 100 and then 60 set the date at the second one; the third leaves both the 100
    // and its date alone.
    if (a.earned() && !wasEarned)
        a.date = today();
    const bool ok = save();
    if (answer)
        answer(ok);
}

// Returns a reference into the map, so a later report to the same board changes what the caller
// sees. An unknown id gets an empty board.
const std::vector<LocalGamesService::Score>& LocalGamesService::scores(const std::string& leaderboardId) {
    Initialise();
    return m_dicScores[leaderboardId];
}

LocalGamesService::AchievementState LocalGamesService::achievement(const std::string& id) {
    Initialise();
    // Searched with find rather than the index operator, so asking about an unreported achievement
    // adds no entry for the next save to write.
    auto it = m_dicAchievement.find(id);
    return it == m_dicAchievement.end() ? AchievementState{} : it->second;
}

// Loads a prefab under the interface root and remembers its screen component. Returns null when
// the prefab does not load or lacks that component, so callers must test the result before filling
// it.
UI_GamesScreen* LocalGamesService::openOver(const char* prefab) {
    // One screen at a time: a second request replaces the first.
    if (m_screen)
        engine::Object::Destroy(m_screen->gameObject());
    // Cleared before the load, so a failed load does not leave the old, destroyed screen recorded
    // as open.
    m_screen = nullptr;
    // Over everything of the scene's interface, like a popup.
    engine::GameObject* go = GLOBAL::getObjectLoad(prefab, UIRoot::Instance()->goThis());
    if (!go)
        return nullptr;
    go->transform()->SetAsLastSibling();
    m_screen = go->GetComponent<UI_GamesScreen>();
    // An object without the component could not be filled or closed through m_screen, so it is
    // removed again.
    if (!m_screen)
        engine::Object::Destroy(go);
    return m_screen.get();
}

void LocalGamesService::ShowLeaderboard(const std::string& leaderboardId) {
    if (UI_GamesScreen* screen = openOver(kLeaderboardPrefab))
        screen->setPlayLeaderboard(scores(leaderboardId));
}

void LocalGamesService::ShowAchievements() {
    UI_GamesScreen* screen = openOver(kAchievementsPrefab);
    if (!screen)
        return;
    std::vector<UI_GamesScreen::AchievementRow> rows;
    for (const AchievementDef& def : m_listDef) {
        const AchievementState state = achievement(def.id);
        // A definition without a counter shows 0.
        const int64_t current = def.current ? def.current() : 0;
        // The count is capped at the goal, so 137 runs towards 100 show as 100 of 100. The earned
        // mark comes from the stored progress instead, so a full count alone does not set it.
        rows.push_back(
            {def.nameKey, def.infoKey, state.earned(), state.date, std::min(current, def.goal), def.goal});
    }
    screen->setPlayAchievements(rows);
}

bool LocalGamesService::CloseScreen() {
    // A screen already on its way out (its own close button this frame) is gone
    // for the back key too, which then acts on what lies behind it.
    if (!m_screen || m_screen->gameObject()->IsDestroying()) {
        m_screen = nullptr;
        return false;
    }
    // The screen is forgotten in the same call, so a second request right after this one finds
    // nothing open and returns false.
    engine::Object::Destroy(m_screen->gameObject());
    m_screen = nullptr;
    return true;
}

UI_GamesScreen* LocalGamesService::openScreen() const {
    return m_screen.get();
}
