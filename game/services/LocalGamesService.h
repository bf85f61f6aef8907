#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/profile/Account.h"
#include "game/services/GamesService.h"

class UI_GamesScreen;

// The desktop's own games service: the player is always signed in, the best
// scores and the achievements are kept in "games.json" in the data folder
// (written whole and crash-safely after every change), and the leaderboard
// and achievements open as screens of the game over whatever is shown.
class LocalGamesService : public GamesService {
public:
    static constexpr const char* kFileName = "games.json";
    // The leaderboard keeps this many of the best runs.
    static constexpr size_t kMaxScores = 10;
    // Where the two screens come from.
    static constexpr const char* kLeaderboardPrefab = "[UI]/[Prefab]/Games_Leaderboard";
    static constexpr const char* kAchievementsPrefab = "[UI]/[Prefab]/Games_Achievements";

    struct Score {
        int64_t score = 0;
        // Local date of the run, "yyyy.MM.dd".
        std::string date;
        bool operator==(const Score&) const = default;
    };
    // One achievement as the screen lists it.
    struct AchievementDef {
        std::string id;
        // String-table keys of its name and of what it asks for.
        std::string nameKey;
        std::string infoKey;
        int64_t goal = 1;
        // How far the player is, in the achievement's own unit (runs, points).
        std::function<int64_t()> current;
    };
    struct AchievementState {
        // 0 to 100 as reported; 100 is earned.
        double progress = 0;
        // Local date on which it was earned; empty while locked.
        std::string date;
        bool earned() const { return progress >= 100.0; }
    };

    LocalGamesService(std::filesystem::path dataFolder, std::string leaderboardId,
                      std::vector<AchievementDef> achievements, Account::Clock clock = nullptr);

    // The service of this game: the leaderboard and the five achievements
    // under the games-service identifiers of the settings, with the
    // account's counters as their progress.
    static std::shared_ptr<LocalGamesService> ForThisGame(std::filesystem::path dataFolder);

    bool isAvailable() const override { return true; }
    // Reads the file (once); a damaged one is moved aside as ".bad".
    void Initialise() override;
    bool localUserAuthenticated() const override { return m_bIsSignedIn; }
    void Authenticate(Answer answer) override;
    void ReportScore(const std::string& leaderboardId, int64_t score, Answer answer) override;
    void ReportProgress(const std::string& achievementId, double progress, Answer answer) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    void ShowAchievements() override;
    bool CloseScreen() override;

    // Best first; an equal score keeps the earlier run above.
    const std::vector<Score>& scores(const std::string& leaderboardId);
    AchievementState achievement(const std::string& id);
    const std::vector<AchievementDef>& achievementDefs() const { return m_listDef; }
    const std::string& leaderboardId() const { return m_strLeaderboard; }
    std::filesystem::path filePath() const { return m_file; }
    // The screen open now, if any.
    UI_GamesScreen* openScreen() const;

private:
    bool load();
    bool save() const;
    std::string today() const;
    UI_GamesScreen* openOver(const char* prefab);

    std::filesystem::path m_file;
    std::string m_strLeaderboard;
    std::vector<AchievementDef> m_listDef;
    Account::Clock m_clock;
    bool m_bIsLoaded = false;
    bool m_bIsSignedIn = false;
    std::map<std::string, std::vector<Score>> m_dicScores;
    std::map<std::string, AchievementState> m_dicAchievement;
    engine::Ref<UI_GamesScreen> m_screen;
};
