/*
 * Runs the headless app on a scene with a single probe object and checks what scenario tests lean
 * on: scripted input, the virtual clock, stored preferences and a failed scene load. The probe
 * counts what reaches it and publishes itself through a static pointer, which is set once the
 * scene is loaded. Apps are built from the fixture's Config(), so two built in one test share a
 * data folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "support/TestSupport.h"

using namespace engine;

namespace {

// Counts what a game would react to: new touches, back presses, pauses.
class InputProbe : public Behaviour {
public:
    static inline InputProbe* last = nullptr;
    int taps = 0, backs = 0, pauses = 0, resumes = 0;
    Vector2 lastTap;
    void Awake() override { last = this; }
    void OnDestroy() override {
        // Clears the pointer only if it is still its own, so a newer probe that has already taken
        // over is not lost.
        if (last == this)
            last = nullptr;
    }
    void Update() override {
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began) {
                ++taps;
                lastTap = t.position;
            }
        if (Input::GetKeyDown(KeyCode::Escape))
            ++backs;
    }
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("Probe",
                                    [](Scene&) { GameObject::Create("probe")->AddComponent<InputProbe>(); });
    }
    testsupport::TempDir dir;
    HeadlessApp::Config Config() {
        HeadlessApp::Config c;
        c.dataDir = dir.path() / "data";
        c.assetsDir = dir.path() / "assets";
        return c;
    }
};

}  // namespace

TEST_F(HeadlessAppTest, ScriptedTapsAndBackKeyReachTheScene) {
    HeadlessApp app(Config());
    ASSERT_TRUE(app.LoadScene("Probe"));
    ASSERT_NE(InputProbe::last, nullptr);
    app.Tap({100, 300});
    app.Step(4);
    EXPECT_EQ(InputProbe::last->taps, 1);  // one tap, not one per frame it was held
    EXPECT_EQ(InputProbe::last->lastTap, Vector2(100, 300));
    app.PressBack();
    app.Step(3);
    EXPECT_EQ(InputProbe::last->backs, 1);
    app.SetInBackground(true);
    app.Step(1);
    app.SetInBackground(false);
    app.Step(1);
    EXPECT_EQ(InputProbe::last->pauses, 1);
    EXPECT_EQ(InputProbe::last->resumes, 1);
}

TEST_F(HeadlessAppTest, VirtualClockIsExact) {
    HeadlessApp::Config c = Config();
    c.frameSeconds = 0.25;
    HeadlessApp app(c);
    app.Step(8);
    EXPECT_EQ(app.frame(), 8);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 2.0);
    // The first condition would need over 100 calls and gets ten frames, so it times out at frame
    // 8 + 10 = 18. The second is met two frames later, at 20.
    int frames = 0;
    EXPECT_FALSE(app.StepUntil([&] { return ++frames > 100; }, 10));
    EXPECT_TRUE(app.StepUntil([] { return Time::frameCount() >= 20; }, 10));
    EXPECT_EQ(app.frame(), 20);
}

TEST_F(HeadlessAppTest, PreferencesLastAcrossRuns) {
    {
        // The inner scope destroys the first app before the second one opens the same folder.
        HeadlessApp app(Config());
        PlayerPrefs::SetInt("Reg_Gold", 250);
        PlayerPrefs::SetString("Reg_Name", "하늘");
    }
    HeadlessApp app(Config());
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 250);
    EXPECT_EQ(PlayerPrefs::GetString("Reg_Name"), "하늘");
}

TEST_F(HeadlessAppTest, UnknownSceneLeavesTheAppRunning) {
    HeadlessApp app(Config());
    testsupport::LogCapture log;
    EXPECT_FALSE(app.LoadScene("Nowhere"));
    app.Step(2);
    EXPECT_TRUE(log.Contains("Nowhere"));
    // Run reports the frames it stepped, so 5 means the failed load did not stop the loop.
    EXPECT_EQ(app.Run(5), 5);
}
