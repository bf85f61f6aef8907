/*
 * Checks how the two singleton bases find, make and lose their instances as scenes change, and how
 * a prefab is placed under a parent. Two probe classes stand in for real managers, and two
 * registered scenes differ only in whether they hold one of them. Load switches the scene and runs
 * a frame before a test looks at the outcome.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "game/base/GLOBAL.h"
#include "game/base/Singleton.h"
#include "game/base/SingletonDontDestroyed.h"

using namespace engine;

namespace {
class SceneMgrProbe : public SingletonDontDestroyed<SceneMgrProbe> {};
class MainMgrProbe : public Singleton<MainMgrProbe> {
public:
    // Tells the two origins apart: the scene's builder sets it to 1, while an instance made on
    // demand keeps 0.
    int m_nPlaced = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::RegisterScene("A", [](Scene&) {});
        SceneManager::RegisterScene("WithManager", [](Scene&) {
            GameObject::Create("placed")->AddComponent<MainMgrProbe>()->m_nPlaced = 1;
        });
    }
    void TearDown() override { Engine::Reset(); }
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        Engine::Frame(0.001);
    }
};
}  // namespace

TEST_F(SingletonTest, ProcessLifetimeInstanceIsMadeOnceAndSurvivesLoads) {
    Load("A");
    SceneMgrProbe* first = SceneMgrProbe::Instance();
    EXPECT_EQ(first->gameObject()->name(), "SceneMgrProbe");  // named after its type
    EXPECT_EQ(SceneMgrProbe::Instance(), first);
    Load("WithManager");
    EXPECT_EQ(SceneMgrProbe::Instance(), first);
    EXPECT_EQ(first->gameObject()->scene(), World::Get().persistentScene());
}

TEST_F(SingletonTest, SceneInstanceIsFoundOrMadeAndGoesWithItsScene) {
    Load("WithManager");
    MainMgrProbe* placed = MainMgrProbe::Instance();
    EXPECT_EQ(placed->m_nPlaced, 1);  // the one the scene holds
    Load("A");
    // HasInstance is asked before Instance, which would make a new object and hide that the old
    // one had gone.
    EXPECT_FALSE(MainMgrProbe::HasInstance());
    // Asked for in a scene that lacks it: an empty one is made there.
    MainMgrProbe* made = MainMgrProbe::Instance();
    EXPECT_EQ(made->m_nPlaced, 0);
    EXPECT_EQ(made->gameObject()->scene(), World::Get().activeScene());
}

TEST_F(SingletonTest, ObjectLoadPlacesTheCopyAtItsParentsOrigin) {
    Prefabs::Register("[Prefab]/Probe", [] {
        // Position, scale and active flag all differ from what the load must leave behind, so each
        // check below proves a reset. Were the prefab's own offset kept, the copy would stand at
        // (13, 4, 0) and not at (10, 0, 0).
        GameObject* go = GameObject::Create("Probe");
        go->transform()->SetLocalPosition({3, 4, 0});
        go->transform()->SetLocalScale({2, 2, 2});
        go->SetActive(false);
        return go;
    });
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    GameObject* go = GLOBAL::getObjectLoad("[Prefab]/Probe", parent);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_EQ(go->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(GLOBAL::getObjectLoad("[Prefab]/Nothing", nullptr), nullptr);
    Prefabs::Clear();
}
