#pragma once
#include <string>

#include "game/base/SingletonDontDestroyed.h"

// Signs the player in to the games service, posts the score of every run to
// the best-score leaderboard, unlocks the five achievements and opens the
// service's own screens. Without a games service (desktop, headless) every
// operation does nothing and Init marks the player signed in.
class SocialController : public SingletonDontDestroyed<SocialController> {
public:
    SocialController();

    // The six identifiers as the settings give them.
    struct Ids {
        std::string lb_best_score;
        std::string av_3_gameplay;
        std::string av_100_gameplay;
        std::string av_10000_points;
        std::string av_complete_picture;
        std::string av_best_1000_points;
    };
    static Ids SettingIds();

    std::string lb_best_score;
    std::string av_3_gameplay;
    std::string av_100_gameplay;
    std::string av_10000_points;
    std::string av_complete_picture;
    std::string av_best_1000_points;
    bool isInit = false;

    void Init();
    void InitLogIn();
    void SetLeaderboard(std::string m_id, int m_value);
    void OpenLeaderboard(std::string m_id);
    void SetAchievement(std::string m_id);
    void OpenAchievement();
    // The back key: closes the service's leaderboard or achievements screen
    // when one is open over the game and answers whether it did.
    bool IsOnTheTopCloseScreen();

private:
    // Runs `call` now when signed in; otherwise signs in first and runs it
    // once the sign-in succeeds. Nothing at all without a games service.
    template <typename Call>
    void WhenSignedIn(Call call);
};
