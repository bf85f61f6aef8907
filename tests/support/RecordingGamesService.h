#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/services/GamesService.h"

namespace testsupport {

// A games service that stands in for a phone's: it records every call, so
// tests can check which scores and achievements a run reported. Sign-in
// answers at once with `signInAnswer`, or waits for Answer() when `deferSignIn`.
class RecordingGamesService : public GamesService {
public:
    struct Call {
        std::string
            what;  // "score", "achievement", "showLeaderboard", "showAchievements", "authenticate", "init"
        std::string id;
        double value = 0;
        bool operator==(const Call&) const = default;
    };

    bool authenticated = false;
    bool signInAnswer = true;
    bool deferSignIn = false;
    bool reportsSucceed = true;
    std::vector<Call> calls;

    bool isAvailable() const override { return true; }
    void Initialise() override { calls.push_back({"init", "", 0}); }
    bool localUserAuthenticated() const override { return authenticated; }
    void Authenticate(Answer answer) override {
        calls.push_back({"authenticate", "", 0});
        if (deferSignIn) {
            m_pending.push_back(std::move(answer));
            return;
        }
        authenticated = signInAnswer;
        if (answer)
            answer(signInAnswer);
    }
    // Answers the sign-ins that were held back.
    void AnswerSignIn(bool success) {
        authenticated = success;
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& a : pending)
            if (a)
                a(success);
    }
    void ReportScore(const std::string& id, int64_t score, Answer answer) override {
        calls.push_back({"score", id, static_cast<double>(score)});
        if (answer)
            answer(reportsSucceed);
    }
    void ReportProgress(const std::string& id, double progress, Answer answer) override {
        calls.push_back({"achievement", id, progress});
        if (answer)
            answer(reportsSucceed);
    }
    void ShowLeaderboard(const std::string& id) override { calls.push_back({"showLeaderboard", id, 0}); }
    void ShowAchievements() override { calls.push_back({"showAchievements", "", 0}); }

    // The calls of one kind, in order.
    std::vector<Call> Of(const std::string& what) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

private:
    std::vector<Answer> m_pending;
};

}  // namespace testsupport
