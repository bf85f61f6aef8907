/*
 * Checks how scenes are swapped and what survives the swap. Two scenes are registered, each
 * building one object whose recorder writes its callbacks to the journal j. LoadScene only asks
 * for the change; it happens at the end of the next frame, so each test runs a frame before
 * looking.
 */
#include "CoreFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "support/TestSupport.h"

using namespace engine;
using Journal = std::vector<std::string>;

class SceneTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The builder runs when the scene is loaded, not here. It captures this, so it may be used
        // only while the fixture lives.
        SceneManager::RegisterScene(
            "One", [this](Scene&) { GameObject::Create("one")->AddComponent<Recorder>(&j, "one"); });
        SceneManager::RegisterScene(
            "Two", [this](Scene&) { GameObject::Create("two")->AddComponent<Recorder>(&j, "two"); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("One"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "");  // not yet
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    EXPECT_EQ(j, (Journal{"one:Awake", "one:OnEnable"}));
    // One more frame gets the callbacks of the object's first frame out of the journal before it
    // is cleared.
    Frames(1);
    j.clear();
    SceneManager::LoadScene("Two");
    Engine::Frame(0.001);  // short enough for no fixed step
    // The old scene still gets its full update, and is torn down before the new one wakes.
    EXPECT_EQ(j, (Journal{"one:Update", "one:LateUpdate", "one:OnDisable", "one:OnDestroy", "two:Awake",
                          "two:OnEnable"}));
    EXPECT_EQ(GameObject::Find("one"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheSceneStays) {
    SceneManager::LoadScene("One");
    Frames(1);
    testsupport::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
    EXPECT_EQ(log.Count("Nowhere"), 1);
}

TEST_F(SceneTest, KeptObjectsSurviveLoads) {
    SceneManager::LoadScene("One");
    Frames(1);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("child", keeper->transform());
    DontDestroyOnLoad(child);  // the whole tree goes, from its root
    Ref<GameObject> ref(keeper);
    SceneManager::LoadScene("Two");
    Frames(1);
    EXPECT_TRUE(ref);
    EXPECT_EQ(keeper->scene(), World::Get().persistentScene());
    EXPECT_EQ(GameObject::Find("child"), child);
}
