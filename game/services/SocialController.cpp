/*
 * Forwards the game's score, achievement and screen requests to the current GamesService, signing
 * the player in first when needed. Those requests go through WhenSignedIn, where isInit decides
 * whether a call runs at once, while start-up and the back key speak to the service directly. The
 * service is asked for on each use rather than kept.
 */
#include "game/services/SocialController.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Settings.h"
#include "game/services/GamesService.h"

// The identifiers are the games service's own for this game; they are
// settings so that a store build can carry its real ones.
SocialController::Ids SocialController::SettingIds() {
    // Values are matched to the fields of Ids by position, and all are strings, so a swapped pair
    // would still compile; keep the order of the struct.
    return {engine::Settings::Text("social_lb_best_score", "skyhop_best_score"),
            engine::Settings::Text("social_av_3_gameplay", "skyhop_3_gameplay"),
            engine::Settings::Text("social_av_100_gameplay", "skyhop_100_gameplay"),
            engine::Settings::Text("social_av_10000_points", "skyhop_10000_points"),
            engine::Settings::Text("social_av_complete_picture", "skyhop_complete_picture"),
            engine::Settings::Text("social_av_best_1000_points", "skyhop_best_1000_points")};
}

SocialController::SocialController() {
    // LocalGamesService::ForThisGame reads the same settings, so an id reported from here matches
    // its definition there.
    Ids ids = SettingIds();
    lb_best_score = std::move(ids.lb_best_score);
    av_3_gameplay = std::move(ids.av_3_gameplay);
    av_100_gameplay = std::move(ids.av_100_gameplay);
    av_10000_points = std::move(ids.av_10000_points);
    av_complete_picture = std::move(ids.av_complete_picture);
    av_best_1000_points = std::move(ids.av_best_1000_points);
}

void SocialController::Init() {
    GamesService& service = GamesService::Current();
    if (!service.isAvailable()) {
        isInit = true;
        return;
    }
    // Only prepares the service: isInit stays as it was until a sign-in answers.
    service.Initialise();
    engine::Debug::Log("games service initialised");
}

bool SocialController::IsOnTheTopCloseScreen() {
    return GamesService::Current().CloseScreen();
}

void SocialController::InitLogIn() {
    GamesService& service = GamesService::Current();
    if (!service.isAvailable())
        return;
    if (isInit || service.localUserAuthenticated())
        return;
    service.Authenticate(engine::Delegate<void(bool)>::Bind(this, [](SocialController& self, bool success) {
        engine::Debug::Log("games service sign-in: {}", success ? "success" : "fail");
        self.isInit = success;
    }));
}

template <typename Call>
void SocialController::WhenSignedIn(Call call) {
    GamesService& service = GamesService::Current();
    // No games service on this device: every request is dropped.
    if (!service.isAvailable())
        return;
    if (isInit) {
        call(service);
        return;
    }
    if (service.localUserAuthenticated())
        return;  // signed in for the service, not for the game: nothing
    service.Authenticate(
        engine::Delegate<void(bool)>::Bind(this, [call](SocialController& self, bool success) {
            // Must be set before the repeated call below. The service may already count the player
            // as authenticated, and with isInit still false the second pass would drop the
            // request; with it true the call runs directly, without another sign-in.
            self.isInit = success;
            // The request is carried out once the sign-in succeeds, and dropped otherwise.
            if (success)
                self.WhenSignedIn(call);
        }));
}

void SocialController::SetLeaderboard(std::string m_id, int m_value) {
    // The id and score are captured by value, as the sign-in may answer after this function has
    // returned.
    WhenSignedIn([m_id, m_value](GamesService& s) {
        s.ReportScore(m_id, m_value,
                      [](bool ok) { engine::Debug::Log(ok ? "success set score" : "fail set score"); });
    });
}

void SocialController::OpenLeaderboard(std::string m_id) {
    WhenSignedIn([m_id](GamesService& s) { s.ShowLeaderboard(m_id); });
}

void SocialController::SetAchievement(std::string m_id) {
    WhenSignedIn([m_id](GamesService& s) {
        // No partial steps are reported from here: a single report of 100 earns the achievement.
        s.ReportProgress(m_id, 100.0, [m_id](bool ok) {
            engine::Debug::Log("{}{}", ok ? "success set Achievement : " : "fail set Achievement : ", m_id);
        });
    });
}

void SocialController::OpenAchievement() {
    WhenSignedIn([](GamesService& s) { s.ShowAchievements(); });
}
