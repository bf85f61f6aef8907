/*
 * Tests callbacks: the order an event runs its handlers in, which entry an unsubscribe removes,
 * and what a callback does once its target has died or been cloned. Handlers append to a log or to
 * a list of pointers, and a test compares that record with the calls it expects. The first tests
 * bind plain structs and need no engine. The later ones stand on CoreTest, which resets the engine
 * before and after a test, and they run frames so that destruction and scene changes take effect.
 * The last test runs once per way of holding a callback, with the target inside and outside the
 * cloned tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Delegate;
using engine::Event;

namespace {
// A plain struct, not an engine object, so nothing tracks its lifetime: it has to outlive the
// raises that reach it.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<>* source = nullptr;
    void OnFinish() { log->push_back(name); }
    void OnOther() { log->push_back(name + "/other"); }
    // Needs source set to the event being raised, since it is dereferenced here. The entry is
    // logged before the handler takes itself off.
    void OnceOnly() {
        log->push_back(name + "/once");
        source->Unsubscribe(this, &Listener::OnceOnly);
    }
};
}  // namespace

TEST(EventTest, HandlersRunInOrderAndMayStandTwice) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<> e;
    e.Subscribe(&a, &Listener::OnFinish);
    e.Subscribe(&b, &Listener::OnFinish);
    e.Subscribe(&a, &Listener::OnFinish);
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));
}

// The log shows which of the two equal entries went: from a, b, a, dropping the last leaves a, b,
// while dropping the first would have left b, a.
TEST(EventTest, UnsubscribeRemovesTheLastEqualEntryOnly) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<> e;
    e.Subscribe(&a, &Listener::OnFinish);
    e.Subscribe(&b, &Listener::OnFinish);
    e.Subscribe(&a, &Listener::OnFinish);
    // A fresh delegate for the same pair is equal to the subscribed one.
    EXPECT_TRUE(e.Unsubscribe(Delegate<void()>::Bind(&a, &Listener::OnFinish)));
    EXPECT_FALSE(e.Unsubscribe(&a, &Listener::OnOther));  // same object, other operation
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// Removing an entry in the middle of a raise must not make the raise skip the one behind it. The
// first raise gives "a/once" and "a", the second only "a".
TEST(EventTest, HandlerMayUnsubscribeItselfWhileRaised) {
    std::vector<std::string> log;
    Event<> e;
    Listener a{&log, "a", &e};
    e.Subscribe(&a, &Listener::OnceOnly);
    e.Subscribe(&a, &Listener::OnFinish);
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a/once", "a", "a"}));
}

TEST(EventTest, LambdaDelegatesEqualOnlyTheirCopies) {
    int calls = 0;
    Event<int> e;
    auto d = Delegate<void(int)>::From([&calls](int n) { calls += n; });
    // Same code and same capture as d, but made by a separate call to From, so it does not compare
    // equal. Only d itself or a copy of it can take the subscription off.
    auto twin = Delegate<void(int)>::From([&calls](int n) { calls += n; });
    e += d;
    EXPECT_FALSE(e.Unsubscribe(twin));
    e.Invoke(2);
    EXPECT_EQ(calls, 2);
    e -= d;
    // The sum stays at 2; a handler still subscribed would have made it 7.
    e.Invoke(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(e.Empty());
}

// Subscribers and callbacks that are engine objects: they die with their object.
#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {
// Hear reads its game object's name, so a call after the object's death would touch a dead object;
// the tests rely on the callback being stopped before it gets here.
class Hearer : public engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void Hear() { log->push_back(gameObject()->name()); }
    // Returns true so that a real answer differs from the false a dead owner yields.
    bool Answer() { return true; }
};

// The world owns the new object and the caller gets a bare pointer, good only until the object is
// destroyed or the engine is reset.
Hearer* MakeHearer(const char* name, std::vector<std::string>* log) {
    auto* h = engine::GameObject::Create(name)->AddComponent<Hearer>();
    h->log = log;
    return h;
}
}  // namespace

using EngineEventTest = CoreTest;

TEST_F(EngineEventTest, ASubscriberDestroyedWhileSubscribedIsNeverCalledAndIsDropped) {
    Event<> e;
    Hearer* a = MakeHearer("a", &j);
    Hearer* b = MakeHearer("b", &j);
    e.Subscribe(a, &Hearer::Hear);
    e.Subscribe(b, &Hearer::Hear);
    engine::Object::Destroy(a->gameObject());
    // Asked to go is not gone: the object lives to the end of the frame.
    e.Invoke();
    // Ends the frame in which the destruction was asked for. The raise before it still reached
    // both, the one after it reaches only b, hence a, b, b.
    Frames(1);
    e.Invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(e.Count(), 1u);
    // The survivor's own pair still unsubscribes it.
    EXPECT_TRUE(e.Unsubscribe(b, &Hearer::Hear));
    EXPECT_TRUE(e.Empty());
}

TEST_F(EngineEventTest, ASubscriberThatDiesDuringTheRaiseIsSkipped) {
    Event<> e;
    Hearer* a = MakeHearer("a", &j);
    e.Subscribe(a, &Hearer::Hear);
    // The world goes away under the event (a scene torn down by a handler);
    // the later subscriber is dead by its turn.
    e.Subscribe(Delegate<void()>::From([this] {
        j.push_back("teardown");
        engine::Engine::Reset();
    }));
    // Subscribed after the lambda on purpose: its turn comes once the reset has already destroyed
    // it, within the same raise.
    Hearer* b = MakeHearer("b", &j);
    e.Subscribe(b, &Hearer::Hear);
    e.Invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"a", "teardown"}));
    EXPECT_EQ(e.Count(), 1u);  // the lambda alone
}

TEST_F(EngineEventTest, ACallbackWhoseOwnersSceneWasUnloadedDoesNothing) {
    std::vector<std::string>* log = &j;
    Hearer* owner = nullptr;
    // The builder writes to the local owner by reference, so the scene has to be loaded while this
    // test is still running.
    engine::SceneManager::RegisterScene("First", [&](engine::Scene&) { owner = MakeHearer("owner", log); });
    engine::SceneManager::RegisterScene("Second", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("First");
    Frames(1);
    ASSERT_NE(owner, nullptr);
    // A field of something that outlives the scene, as a popup's result callback would be.
    Delegate<void()> cbFinish = engine::Bind(owner, &Hearer::Hear);
    Delegate<bool()> cbAnswer = engine::Bind(owner, &Hearer::Answer);
    // The lambda never touches the Hearer it is given. What silences it after the unload is the
    // owner it was bound to, not anything in its body.
    Delegate<void()> cbTied = Delegate<void()>::Bind(owner, [log](Hearer&) { log->push_back("tied"); });
    cbFinish();
    cbTied();
    EXPECT_TRUE(cbAnswer());
    engine::SceneManager::LoadScene("Second");
    Frames(2);
    EXPECT_TRUE(cbFinish.Expired());
    cbFinish();
    cbTied();
    EXPECT_FALSE(cbAnswer());  // a dead owner gives the default answer
    EXPECT_EQ(j, (std::vector<std::string>{"owner", "tied"}));
}

TEST_F(EngineEventTest, AOneShotSubscriptionFiresOnce) {
    Event<int> e;
    Hearer* a = MakeHearer("a", &j);
    int seen = 0;
    e.SubscribeOnce(Delegate<void(int)>::From([&seen](int n) { seen += n; }));
    // The event passes an int that Hear does not take, so a lambda bound to the object drops it.
    // This handler runs on both raises, while the one-shot adds 3 and never the 4.
    e.Subscribe(Delegate<void(int)>::Bind(a, [](Hearer& h, int) { h.Hear(); }));
    e.Invoke(3);
    e.Invoke(4);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(j, (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EngineEventTest, AConnectionHoldsOneSubscriptionUntilItGoesOrIsReplaced) {
    Event<> e;
    Hearer* a = MakeHearer("a", &j);
    engine::Connection c = e.Connect(a, &Hearer::Hear);
    // Connected again for the same (object, member): the old subscription goes.
    c = e.Connect(a, &Hearer::Hear);
    e.Invoke();
    EXPECT_EQ(j, (std::vector<std::string>{"a"}));
    EXPECT_EQ(e.Count(), 1u);
    {
        engine::Connection copy = c;  // a copy is not a second owner
        // The copy starts unconnected, so its end at the closing brace leaves the subscription of
        // c in place, as the count after the block confirms.
        EXPECT_FALSE(copy.Connected());
    }
    EXPECT_EQ(e.Count(), 1u);
    c.Disconnect();
    EXPECT_TRUE(e.Empty());
    // An event that goes first leaves its connections harmless.
    engine::Connection late;
    {
        Event<> shortLived;
        late = shortLived.Connect(a, &Hearer::Hear);
    }
    // The event has already gone out of scope here, so this must not reach back into it.
    late.Disconnect();
    EXPECT_FALSE(late.Connected());
}

// Callbacks held by a prefab that is cloned: bound inside the cloned tree they
// call the copy, bound outside it they call the same target as before.
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"

namespace {
// Records its own address, which tells a clone from its original even though both carry the same
// object name. The clone reaches the same list because the pointer in calls is copied with the
// component.
class Target : public engine::Behaviour {
public:
    std::vector<const Target*>* calls = nullptr;
    void Hear() { calls->push_back(this); }
};

// What a prefab keeps its callbacks in: a field, an event, a button.
class Holder : public engine::Behaviour {
public:
    Delegate<void()> m_cbField;
    Event<> m_event;
};

// MemberField and ObjectLambda fill the same field of Holder; they differ in binding a member
// function or a lambda tied to the object.
enum class Style { MemberField, MemberEvent, ObjectLambda, ButtonClick };

struct CloneCase {
    const char* name;
    Style style;
    bool targetInside;
};

// The name Bind in this class hides engine::Bind, which is why the calls to the latter are
// qualified.
class CallbackCloneTest : public CoreTest, public ::testing::WithParamInterface<CloneCase> {
protected:
    std::vector<const Target*> calls;

    Target* MakeTarget(const char* name, engine::Transform* parent) {
        auto* t = engine::GameObject::Create(name, parent)->AddComponent<Target>();
        t->calls = &calls;
        return t;
    }
    static void Bind(engine::GameObject* holderGo, Target* target, Style style) {
        auto* holder = holderGo->GetComponent<Holder>();
        switch (style) {
            case Style::MemberField:
                holder->m_cbField = engine::Bind(target, &Target::Hear);
                break;
            case Style::MemberEvent:
                holder->m_event.Subscribe(target, &Target::Hear);
                break;
            case Style::ObjectLambda:
                holder->m_cbField = Delegate<void()>::Bind(target, [](Target& t) { t.Hear(); });
                break;
            case Style::ButtonClick:
                holderGo->GetComponent<engine::Button>()->onClick().Subscribe(target, &Target::Hear);
                break;
        }
    }
    // Raises all three places, of which Bind filled just one, so a live target is recorded once
    // per call. The field is tested first because two of the styles leave it empty.
    static void Fire(engine::GameObject* holderGo) {
        auto* holder = holderGo->GetComponent<Holder>();
        if (holder->m_cbField)
            holder->m_cbField();
        holder->m_event.Invoke();
        holderGo->GetComponent<engine::Button>()->onClick().Invoke();
    }
};

TEST_P(CallbackCloneTest, ACallbackFollowsTheCloneExactlyAsARefDoes) {
    const CloneCase& c = GetParam();
    engine::GameObject* prefab = engine::GameObject::Create("Panel");
    Target* inner = MakeTarget("Inner", prefab->transform());
    Target* outer = MakeTarget("Outer", nullptr);
    engine::GameObject* holderGo = engine::GameObject::Create("Holder", prefab->transform());
    holderGo->AddComponent<Holder>();
    holderGo->AddComponent<engine::Button>();
    Target* target = c.targetInside ? inner : outer;
    Bind(holderGo, target, c.style);

    engine::GameObject* copy = engine::Instantiate(prefab);
    engine::GameObject* copyHolder = copy->transform()->Find("Holder")->gameObject();
    Target* copyInner = copy->transform()->Find("Inner")->gameObject()->GetComponent<Target>();
    // A target inside the prefab has a counterpart in the copy; one outside was not cloned, so
    // both holders share it.
    Target* expected = c.targetInside ? copyInner : outer;

    // The copy fires first, so the list reads copy's inner, then inner for a target inside, and
    // outer twice for one outside.
    Fire(copyHolder);
    Fire(holderGo);
    EXPECT_EQ(calls, (std::vector<const Target*>{expected, target}));

    // The copy's callback is the copy's target's, for equality too.
    if (c.style == Style::MemberField) {
        EXPECT_TRUE(copyHolder->GetComponent<Holder>()->m_cbField == engine::Bind(expected, &Target::Hear));
        // With an outside target, expected and target are the same object, so the copy's delegate
        // equals both and the negation is false, matching targetInside. With an inside one it must
        // differ from the original's.
        EXPECT_EQ(c.targetInside,
                  !(copyHolder->GetComponent<Holder>()->m_cbField == engine::Bind(target, &Target::Hear)));
    }
    if (c.style == Style::MemberEvent) {
        EXPECT_TRUE(copyHolder->GetComponent<Holder>()->m_event.Unsubscribe(expected, &Target::Hear));
        EXPECT_TRUE(copyHolder->GetComponent<Holder>()->m_event.Empty());
        EXPECT_EQ(holderGo->GetComponent<Holder>()->m_event.Count(), 1u);
    }

    // A copy's target that dies is never called, and the original's stays.
    calls.clear();
    // For an inside target only the clone's dies, so the original holder still calls inner. For an
    // outside one the shared target itself is gone.
    engine::Object::Destroy(expected->gameObject());
    Frames(1);
    Fire(copyHolder);
    if (c.targetInside) {
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(copyHolder->GetComponent<Holder>()->m_event.Empty());
        EXPECT_TRUE(copyHolder->GetComponent<engine::Button>()->onClick().Empty());
        Fire(holderGo);
        EXPECT_EQ(calls, (std::vector<const Target*>{inner}));
    } else {
        EXPECT_TRUE(calls.empty());
    }
}

// Four styles, each with the target inside and outside the prefab. The name of a case becomes part
// of its test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Styles, CallbackCloneTest,
                         ::testing::Values(CloneCase{"MemberFieldInside", Style::MemberField, true},
                                           CloneCase{"MemberFieldOutside", Style::MemberField, false},
                                           CloneCase{"MemberEventInside", Style::MemberEvent, true},
                                           CloneCase{"MemberEventOutside", Style::MemberEvent, false},
                                           CloneCase{"ObjectLambdaInside", Style::ObjectLambda, true},
                                           CloneCase{"ObjectLambdaOutside", Style::ObjectLambda, false},
                                           CloneCase{"ButtonClickInside", Style::ButtonClick, true},
                                           CloneCase{"ButtonClickOutside", Style::ButtonClick, false}),
                         [](const ::testing::TestParamInfo<CloneCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
