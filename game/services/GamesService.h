#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the game asks of a platform's games service (leaderboards and
// achievements). A phone build plugs in the real client; the desktop and
// headless builds have none, and the game then does nothing with it.
class GamesService {
public:
    using Answer = std::function<void(bool success)>;
    virtual ~GamesService() = default;

    // Whether this is a phone platform with a games service at all.
    virtual bool isAvailable() const = 0;
    virtual void Initialise() = 0;
    virtual bool localUserAuthenticated() const = 0;
    // Answers once, on the main thread.
    virtual void Authenticate(Answer answer) = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, Answer answer) = 0;
    // Progress 0..100; 100 unlocks.
    virtual void ReportProgress(const std::string& achievementId, double progress, Answer answer) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    virtual void ShowAchievements() = 0;
    // Closes the service's own screen when one is open over the game, the way
    // the back key closes a popup; answers whether there was one. A phone's
    // service screens take the back key themselves.
    virtual bool CloseScreen() { return false; }

    // The service in use; the desktop's (none) until a platform sets another.
    static GamesService& Current();
    // Null puts back the desktop's.
    static void SetCurrent(std::shared_ptr<GamesService> service);
};

// The desktop and headless builds: no games service.
class NoGamesService : public GamesService {
public:
    bool isAvailable() const override { return false; }
    void Initialise() override {}
    bool localUserAuthenticated() const override { return false; }
    void Authenticate(Answer answer) override {
        if (answer)
            answer(false);
    }
    void ReportScore(const std::string&, int64_t, Answer answer) override {
        if (answer)
            answer(false);
    }
    void ReportProgress(const std::string&, double, Answer answer) override {
        if (answer)
            answer(false);
    }
    void ShowLeaderboard(const std::string&) override {}
    void ShowAchievements() override {}
};
