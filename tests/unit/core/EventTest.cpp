#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Delegate;
using engine::Event;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<>* source = nullptr;
    void OnFinish() { log->push_back(name); }
    void OnOther() { log->push_back(name + "/other"); }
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
    auto twin = Delegate<void(int)>::From([&calls](int n) { calls += n; });
    e += d;
    EXPECT_FALSE(e.Unsubscribe(twin));
    e.Invoke(2);
    EXPECT_EQ(calls, 2);
    e -= d;
    e.Invoke(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(e.Empty());
}
