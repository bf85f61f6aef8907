/*
 * Checks how the social controller signs in and when it passes scores, achievements and screen
 * requests on to the games service. The recording service notes the calls it gets and lets a test
 * choose the sign-in answer, delay it, or make reports fail. A request made while signed out
 * starts a sign-in and is carried out or dropped by its answer. Each test begins with no current
 * service, so one that needs the recorder must install it first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/services/SocialController.h"
#include "support/RecordingGamesService.h"
#include "support/TestSupport.h"

using testsupport::RecordingGamesService;

namespace {
class SocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        service = std::make_shared<RecordingGamesService>();
    }
    void TearDown() override {
        GamesService::SetCurrent(nullptr);
        engine::Engine::Reset();
    }
    SocialController& UsingService() {
        // Installed before the controller is first asked for, so the controller does not start out
        // without a service.
        GamesService::SetCurrent(service);
        return *SocialController::Instance();
    }
    std::shared_ptr<RecordingGamesService> service;
};
}  // namespace

TEST_F(SocialTest, WithoutAGamesServiceNothingHappensAndInitSignsIn) {
    SocialController& sc = *SocialController::Instance();
    EXPECT_FALSE(sc.isInit);
    sc.Init();
    EXPECT_TRUE(sc.isInit);
    // Capturing starts after Init(), so only the requests that follow have to stay silent.
    testsupport::LogCapture log;
    sc.InitLogIn();
    sc.SetLeaderboard(sc.lb_best_score, 120);
    sc.SetAchievement(sc.av_3_gameplay);
    sc.OpenLeaderboard(sc.lb_best_score);
    sc.OpenAchievement();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SocialTest, SignedInReportsAtOnceAndLogsTheAnswer) {
    SocialController& sc = UsingService();
    sc.Init();
    EXPECT_FALSE(sc.isInit);  // a real service: Init only starts the client
    sc.InitLogIn();
    EXPECT_TRUE(sc.isInit);
    testsupport::LogCapture log;
    sc.SetLeaderboard(sc.lb_best_score, 37);
    sc.SetAchievement(sc.av_best_1000_points);
    // Changed between two reports, so the same run yields both a success line and a failure line.
    service->reportsSucceed = false;
    sc.SetAchievement(sc.av_3_gameplay);
    EXPECT_EQ(service->Of("score"),
              (std::vector<RecordingGamesService::Call>{{"score", sc.lb_best_score, 37}}));
    EXPECT_EQ(service->Of("achievement").size(), 2u);
    // The controller takes only an id and always sends the full 100 percent.
    EXPECT_EQ(service->Of("achievement")[0].value, 100.0);
    EXPECT_TRUE(log.Contains("success set score"));
    EXPECT_TRUE(log.Contains("success set Achievement : " + sc.av_best_1000_points));
    EXPECT_TRUE(log.Contains("fail set Achievement : " + sc.av_3_gameplay));
}

TEST_F(SocialTest, SignedOutRequestSignsInThenRunsWithoutASecondPress) {
    SocialController& sc = UsingService();
    // The answer is held back until AnswerSignIn(), which makes the state between asking and
    // signing in visible.
    service->deferSignIn = true;
    sc.OpenLeaderboard(sc.lb_best_score);
    EXPECT_TRUE(service->Of("showLeaderboard").empty());
    EXPECT_EQ(service->Of("authenticate").size(), 1u);
    service->AnswerSignIn(true);
    EXPECT_TRUE(sc.isInit);
    EXPECT_EQ(service->Of("showLeaderboard").size(), 1u);
}

TEST_F(SocialTest, FailedSignInDropsTheRequestAndEachRequestTriesAgain) {
    SocialController& sc = UsingService();
    service->signInAnswer = false;
    sc.SetLeaderboard(sc.lb_best_score, 5);
    sc.SetLeaderboard(sc.lb_best_score, 6);
    EXPECT_FALSE(sc.isInit);
    // Two requests, two sign-ins, no score: nothing is saved up for later.
    EXPECT_EQ(service->Of("authenticate").size(), 2u);
    EXPECT_TRUE(service->Of("score").empty());
}

TEST_F(SocialTest, AuthenticatedForTheServiceButNotTheGameDoesNothing) {
    SocialController& sc = UsingService();
    service->authenticated = true;
    // An empty call list covers both halves: no sign-in was asked for and no achievement was
    // reported.
    sc.InitLogIn();  // already authenticated: no sign-in asked
    sc.SetAchievement(sc.av_100_gameplay);
    EXPECT_TRUE(service->calls.empty());
}
