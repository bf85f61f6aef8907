/*
 * Drives small worlds frame by frame and checks which callbacks arrive, in what order and in which
 * frame. Most tests attach a Recorder that writes into the fixture's journal, clear the journal
 * once the setup calls are in, then act and compare the exact list. Waking, enabling and disabling
 * call back at once, while Start, the updates and destruction wait for a frame, so where a clear
 * or a frame stands decides what a test sees. The remaining tests read component fields and return
 * values to check prefab building, cloning, lookup and messages by name.
 */
#include <functional>

#include "CoreFixture.h"
#include "engine/core/Prefabs.h"

using namespace engine;
using Journal = std::vector<std::string>;

TEST_F(CoreTest, CallbacksRunInEngineOrderOverFirstFrames) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j);
    // Adding to an active object wakes and enables the component inside AddComponent, before any
    // frame runs.
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable"}));
    j.clear();
    // 0.02 s is exactly one fixed step.
    Engine::Frame(0.02);
    EXPECT_EQ(j, (Journal{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    j.clear();
    Engine::Frame(0.01);  // no fixed step in half a step
    EXPECT_EQ(j, (Journal{"r:Update", "r:LateUpdate"}));
}

TEST_F(CoreTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // On an inactive object the component is attached without any callback, and the three frames
    // below do not wake it either.
    auto* r = go->AddComponent<Recorder>(&j);
    Frames(3);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable"}));
    j.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(j, (Journal{"r:OnDisable", "r:OnEnable"}));  // Awake never twice
    j.clear();
    // No frame has run since the activation, so Start is still pending when the component is
    // disabled.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(j, (Journal{"r:OnDisable"}));  // disabled before Start: no Start, no Update
    j.clear();
    r->SetEnabled(true);
    // The four frames so far make about 0.0667 s, which is three fixed steps of 0.02 s. Adding
    // 0.01 s gives about 0.0767 s, short of the fourth step at 0.08 s, so no FixedUpdate is
    // expected.
    Engine::Frame(0.01);
    EXPECT_EQ(j, (Journal{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(CoreTest, ChildrenFollowParentButKeepTheirOwnFlag) {
    GameObject* parent = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", parent->transform());
    GameObject* b = GameObject::Create("b", parent->transform());
    a->AddComponent<Recorder>(&j, "a");
    b->AddComponent<Recorder>(&j, "b");
    // Switches b off by its own flag, separately from the parent. The clear below removes the
    // OnDisable this causes.
    b->SetActive(false);
    j.clear();
    // Only a changes its effective state here. Since b is already inactive, it gets no second
    // OnDisable, and no OnEnable when the parent returns.
    parent->SetActive(false);
    EXPECT_EQ(j, (Journal{"a:OnDisable"}));
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(a->activeSelf());
    j.clear();
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"a:OnEnable"}));
    EXPECT_FALSE(b->activeInHierarchy());
}

// A behaviour that switches its own object off as soon as it is enabled.
class SwitchesOffOnEnable : public Behaviour {
public:
    // Runs inside the SetActive(true) that is still activating the object, so that outer call must
    // notice the change before it goes on to the children.
    void OnEnable() override { gameObject()->SetActive(false); }
};

TEST_F(CoreTest, ObjectDeactivatedDuringItsActivationKeepsChildrenInactive) {
    GameObject* parent = GameObject::Create("p");
    // Switched off before the component is added, otherwise OnEnable would already run in
    // AddComponent and not in the activation under test.
    parent->SetActive(false);
    parent->AddComponent<SwitchesOffOnEnable>();
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>(&j, "c");
    parent->SetActive(true);
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // An empty journal means the child was not even woken, not merely enabled and disabled again.
    EXPECT_TRUE(j.empty());
}

TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("child", go->transform());
    child->AddComponent<Recorder>(&j, "c");
    // These turn false once their objects are gone, whereas the raw pointers must not be used
    // after that frame.
    Ref<GameObject> ref(go), childRef(child);
    Frames(1);
    j.clear();
    // Only the parent is named; the child goes with it and gets its callbacks too.
    Object::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(go->IsDestroying());
    // Together with the earlier 1/60 s this passes the 0.02 s mark, so a fixed step falls due as
    // well, and the dying child must not receive it.
    Engine::Frame(0.01);
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnDestroy"}));  // no Update once destroyed
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(World::Get().activeScene()->objectCount(), 0u);
    Object::Destroy(nullptr);  // harmless
}

TEST_F(CoreTest, NeverAwokenBehaviourGetsNoOnDestroy) {
    GameObject* go = GameObject::Create("a");
    // Inactive before the Recorder is added, so Awake never runs and there is nothing for
    // OnDestroy to pair with.
    go->SetActive(false);
    go->AddComponent<Recorder>(&j);
    Object::Destroy(go);
    Frames(1);
    EXPECT_TRUE(j.empty());
}

TEST_F(CoreTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>(&j);
    Ref<Recorder> ref(r);
    Frames(1);
    j.clear();
    Object::Destroy(r);
    Object::Destroy(r);  // twice is harmless
    Engine::Frame(0.01);
    // Two Destroy calls still give one OnDisable and one OnDestroy.
    EXPECT_EQ(j, (Journal{"r:OnDisable", "r:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

// Spawns a recorder on a new object during its own Update, once.
class Spawner : public Behaviour {
public:
    explicit Spawner(Journal* j) : m_j(j) {}
    void Update() override {
        // Without this guard the second frame would spawn another recorder, and its Awake and
        // OnEnable would land in the journal being compared.
        if (m_done)
            return;
        m_done = true;
        GameObject::Create("spawned")->AddComponent<Recorder>(m_j, "s");
    }
    Journal* m_j;
    bool m_done = false;
};

TEST_F(CoreTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>(&j);
    // Two frames of 0.005 s add up to 0.01 s, half a fixed step, so FixedUpdate stays out of both
    // journals.
    Engine::Frame(0.005);
    // Woken at once, but no LateUpdate before its Start.
    EXPECT_EQ(j, (Journal{"s:Awake", "s:OnEnable"}));
    j.clear();
    Engine::Frame(0.005);
    EXPECT_EQ(j, (Journal{"s:Start", "s:Update", "s:LateUpdate"}));
}

// A prefab whose builder sets a field after adding the component: Awake must see it.
class Configured : public Behaviour {
public:
    void Awake() override { m_seenInAwake = m_value; }
    int m_value = 0;
    // Starts at -1 to tell an Awake that never ran from one that saw the default value 0.
    int m_seenInAwake = -1;
};

TEST_F(CoreTest, PrefabBuilderFieldsAreSetBeforeAwake) {
    Prefabs::Register("[Prefab]/Test", [] {
        GameObject* go = GameObject::Create("Test");
        go->AddComponent<Configured>()->m_value = 7;
        return go;
    });
    GameObject* parent = GameObject::Create("parent");
    // Awake has to wait until the builder has returned. If it ran inside AddComponent,
    // m_seenInAwake would be 0 and not 7.
    GameObject* made = Prefabs::Instantiate("[Prefab]/Test", parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<Configured>()->m_seenInAwake, 7);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    // An unregistered name gives null, so callers have to check the result.
    EXPECT_EQ(Prefabs::Instantiate("[Prefab]/Missing"), nullptr);
    Prefabs::Clear();
}

// Holds references to a sibling object and to something outside its tree.
class Linker : public Behaviour {
public:
    Ref<GameObject> m_inside;
    Ref<GameObject> m_outside;
    // Refers to the component itself, to check that references to components are redirected as
    // well as those to objects.
    Ref<Linker> m_self;
    int m_number = 0;
};

TEST_F(CoreTest, CloneCopiesComponentsAndPointsInnerReferencesIntoTheCopy) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* inner = GameObject::Create("inner", root->transform());
    inner->SetTag("BoxItem_Add");
    inner->transform()->SetLocalPosition({1, 2, 0});
    auto* l = root->AddComponent<Linker>();
    l->m_inside = inner;
    l->m_outside = outside;
    l->m_self = l;
    l->m_number = 5;

    // References to things under root must lead to their counterparts in the copy, while the one
    // to outside stays as it is. Plain values such as m_number are copied.
    GameObject* copy = Instantiate(root);
    auto* lc = copy->GetComponent<Linker>();
    ASSERT_NE(lc, nullptr);
    EXPECT_EQ(lc->m_number, 5);
    EXPECT_EQ(lc->m_self.get(), lc);
    ASSERT_TRUE(lc->m_inside);
    EXPECT_NE(lc->m_inside.get(), inner);
    EXPECT_EQ(lc->m_inside->transform()->parent(), copy->transform());
    EXPECT_EQ(lc->m_inside->tag(), "BoxItem_Add");
    EXPECT_EQ(lc->m_inside->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(lc->m_outside.get(), outside);
    // The original is untouched.
    EXPECT_EQ(l->m_inside.get(), inner);
    EXPECT_EQ(l->m_self.get(), l);
}

TEST_F(CoreTest, FindObjectOfTypeSkipsInactiveAndDisabled) {
    GameObject* a = GameObject::Create("a");
    auto* ca = a->AddComponent<Configured>();
    GameObject* b = GameObject::Create("b");
    auto* cb = b->AddComponent<Configured>();
    // Both components match at this point, and the one created first is returned.
    EXPECT_EQ(FindObjectOfType<Configured>(), ca);
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Configured>(), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(FindObjectOfType<Configured>(), nullptr);
    // Passing true admits inactive objects and disabled components, so ca is found again ahead of
    // cb.
    EXPECT_EQ(FindObjectOfType<Configured>(true), ca);
    // Looking up by name depends on the object being active; its disabled component does not
    // matter.
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

// Exposes operations by name, as clip events call them.
class Receiver : public Behaviour {
public:
    // Names are bound to members in the constructor, so they are in place before anything can send
    // a message.
    Receiver() {
        ExposeMessage("cbAnim_Finish", &Receiver::OnFinish);
        ExposeMessage("cbFrame", &Receiver::OnFrame);
    }
    void OnFinish() { ++finished; }
    void OnFrame(int frame) { frames.push_back(frame); }
    int finished = 0;
    std::vector<int> frames;
};

TEST_F(CoreTest, MessagesByNameReachEveryExposingBehaviourAndCopies) {
    GameObject* go = GameObject::Create("a");
    auto* r1 = go->AddComponent<Receiver>();
    auto* r2 = go->AddComponent<Receiver>();
    // The result is the number of behaviours that took the message: two receivers give 2, an
    // unknown name gives 0.
    EXPECT_EQ(go->SendMessage("cbAnim_Finish"), 2);
    EXPECT_EQ(go->SendMessage("cbFrame", MessageArg(3)), 2);
    EXPECT_EQ(go->SendMessage("nobody"), 0);
    EXPECT_EQ(r1->finished, 1);
    EXPECT_EQ(r2->frames, std::vector<int>{3});

    // A copy answers for itself, not for the original.
    GameObject* copy = Instantiate(go);
    copy->SendMessage("cbAnim_Finish");
    EXPECT_EQ(r1->finished, 1);
    // The copy inherits finished as 1, and its own call makes it 2. A call that went to the
    // original would have raised r1 instead.
    EXPECT_EQ(copy->GetComponent<Receiver>()->finished, 2);

    go->SetActive(false);
    // Receivers on an inactive object are not called, so none are counted.
    EXPECT_EQ(go->SendMessage("cbAnim_Finish"), 0);
}
