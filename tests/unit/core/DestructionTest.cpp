// Destruction, scene loads and routines when callbacks do unexpected things:
// each case once crashed or left a freed object on a list.
#include <algorithm>

#include "CoreFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

class Ticker : public Behaviour {
public:
    // Counts Update calls, so a test can save it, run a known number of frames and compare.
    int n = 0;
    void Update() override { ++n; }
};

// Creates a separate root object while its own is being destroyed, so the new object appears in
// the middle of the teardown.
class SpawnsOnDestroy : public Behaviour {
public:
    void OnDestroy() override { GameObject::Create("debris")->AddComponent<Ticker>(); }
};

class LoadsOnDestroy : public Behaviour {
public:
    void OnDestroy() override { SceneManager::LoadScene("C"); }
};

class AddsOnDestroy : public Behaviour {
public:
    void OnDestroy() override { gameObject()->AddComponent<Ticker>(); }
};

class AdoptsOnDestroy : public Behaviour {
public:
    // Must be set before the owner is destroyed, because OnDestroy dereferences it without a
    // check.
    Ref<GameObject> other;
    void OnDestroy() override { other->transform()->SetParent(transform()); }
};

class Reactivator : public Behaviour {
public:
    bool done = false;
    void OnDisable() override {
        // Reactivates once only. A later OnDisable returns here and lets the object stay down.
        if (done)
            return;
        done = true;
        gameObject()->SetActive(true);
    }
};

// Keeps the handle of its running routine in a public field, which cloning copies along with the
// rest.
class Looper : public Behaviour {
public:
    int x = 0;
    RoutineHandle h;
    bool stopNow = false;
    void Awake() override {
        // A clone arrives with h already set from its original, so it starts no loop of its own
        // and its handle still names the original's routine.
        if (!h)
            h = StartRoutine(Loop());
    }
    // Never returns by itself. Each resume adds one to x and suspends again until the next frame.
    Routine Loop() {
        for (;;) {
            ++x;
            co_await NextFrame();
        }
    }
    // The caller must store this routine's handle in h, since the condition stops whatever h
    // names. It then still answers true, so a routine that was resumed despite the stop would show
    // up as an extra count in x.
    Routine StopsInItsCondition() {
        co_await Until([this] {
            if (stopNow)
                StopRoutine(h);
            return stopNow;
        });
        ++x;
    }
};

class DestructionTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::RegisterScene("A",
                                    [](Scene&) { GameObject::Create("a")->AddComponent<SpawnsOnDestroy>(); });
        SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("b")->AddComponent<Ticker>(); });
        SceneManager::RegisterScene("C", [](Scene&) { GameObject::Create("c")->AddComponent<Ticker>(); });
        SceneManager::RegisterScene("Loader",
                                    [](Scene&) { GameObject::Create("l")->AddComponent<LoadsOnDestroy>(); });
    }
    // LoadScene only files the request; the frame that follows carries it out.
    void Load(const char* name) {
        SceneManager::LoadScene(name);
        Frames(1);
    }
};

}  // namespace

TEST_F(DestructionTest, WhatTheOldSceneMakesWhileItGoesGoesWithIt) {
    Load("A");
    // Unloading A runs SpawnsOnDestroy in the middle of the switch. The count of 1 below is b
    // alone; debris carried over into B would make it 2.
    Load("B");
    Frames(2);
    EXPECT_EQ(GameObject::Find("debris"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 1u);
}

TEST_F(DestructionTest, ALoadAskedForDuringALoadComesNextFrameNotInside) {
    Load("Loader");
    // Carrying out this load destroys the Loader scene's object, whose OnDestroy asks for C. B is
    // completed first and C waits for the following frame.
    SceneManager::LoadScene("B");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "C");  // the later request wins, in its turn
    EXPECT_NE(GameObject::Find("c"), nullptr);
}

TEST_F(DestructionTest, ComponentsAddedOrObjectsAdoptedDuringOnDestroyGoToo) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<AddsOnDestroy>();
    GameObject* b = GameObject::Create("b");
    GameObject* adopted = GameObject::Create("adopted");
    adopted->AddComponent<Recorder>(&j, "adopted");
    b->AddComponent<AdoptsOnDestroy>()->other = adopted;
    Ref<GameObject> adoptedRef(adopted);
    Frames(1);
    // Drops the wake-up and first-frame entries, so the journal holds only what happens from the
    // Destroy calls on.
    j.clear();
    Object::Destroy(a);
    Object::Destroy(b);
    Frames(3);
    // Adopted at the end of the frame, it still had that frame's updates, then its end.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(Journal(j.end() - 2, j.end()), (Journal{"adopted:OnDisable", "adopted:OnDestroy"}));
    // The adopted object joins a tree that is already going, and must still be destroyed exactly
    // once.
    EXPECT_EQ(std::count(j.begin(), j.end(), "adopted:OnDestroy"), 1);
    EXPECT_FALSE(adoptedRef);
    // Zero also covers the Ticker that was added to a during its OnDestroy.
    EXPECT_EQ(World::Get().behaviourCount(), 0u);
}

TEST_F(DestructionTest, AChildTakenOutOfADyingTreeLivesOn) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* t = child->AddComponent<Ticker>();
    Frames(1);
    Object::Destroy(parent);
    // Destroy has only marked the tree so far. Leaving it before the frame ends takes the child
    // out of what is removed.
    child->transform()->SetParent(nullptr);
    Frames(1);
    EXPECT_FALSE(child->IsDestroying());
    const int before = t->n;
    Frames(2);
    EXPECT_EQ(t->n, before + 2);
    EXPECT_NE(FindObjectOfType<Ticker>(), nullptr);
}

TEST_F(DestructionTest, AConditionThatStopsItsOwnRoutine) {
    auto* l = GameObject::Create("l")->AddComponent<Looper>();
    // Ends the loop begun in Awake, so from here x can change only through the routine under test.
    l->StopRoutine(l->h);
    const int before = l->x;
    l->h = l->StartRoutine(l->StopsInItsCondition());
    // With stopNow still false, this frame leaves the routine waiting on its condition.
    Frames(1);
    l->stopNow = true;
    Frames(2);
    EXPECT_EQ(l->x, before);  // stopped, never resumed
    EXPECT_FALSE(l->IsRoutineRunning(l->h));
}

TEST_F(DestructionTest, AnOnDisableThatReactivatesLeavesEveryBehaviourEnabled) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Reactivator>();
    auto* t = go->AddComponent<Ticker>();
    Frames(1);
    // Reactivator calls SetActive(true) from inside this call, so the object is active again when
    // the outer call returns. The Ticker must not be left disabled by the interrupted pass.
    go->SetActive(false);
    EXPECT_TRUE(go->activeInHierarchy());
    const int before = t->n;
    Frames(2);
    EXPECT_EQ(t->n, before + 2);
}

TEST_F(DestructionTest, ACloneCannotStopItsOriginalsRoutine) {
    GameObject* go = GameObject::Create("go");
    auto* a = go->AddComponent<Looper>();
    auto* b = Instantiate(go)->GetComponent<Looper>();
    RoutineHandle copied = b->h;
    EXPECT_EQ(copied, a->h);  // the field was copied as it was
    // The handles are equal, yet the call must have no effect, because b does not own the routine.
    b->StopRoutine(copied);
    EXPECT_TRUE(a->IsRoutineRunning(a->h));
    Frames(2);
    EXPECT_GT(a->x, 1);
}

TEST_F(DestructionTest, ACopyOfAChildMadeAtTheTopKeepsItsWorldPlace) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 2, 0});
    GameObject* copy = Instantiate(child);
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    // Parent (10, 0, 0) plus local (1, 2, 0) gives (11, 2, 0). Copying the local position alone
    // would leave the copy at (1, 2, 0).
    EXPECT_EQ(copy->transform()->position(), Vector3(11, 2, 0));
}
