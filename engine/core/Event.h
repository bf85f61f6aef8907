#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <typename Signature>
class Delegate;

// A callable with an identity, and the one form a callback takes: a field that
// holds "call me back" and an event's subscriber are both delegates.
//
// Bound to an engine object (anything derived from Object), a delegate holds
// the object the way a Ref does: once the object has died the delegate does
// nothing when called (a delegate with a result gives a default one) and
// Expired() says so; and when the object is inside a tree being cloned, the
// copy of the delegate calls the object's copy, exactly as a copied Ref points
// at it. Callers never guard the target by hand. Bound to a plain C++ object,
// the delegate keeps a raw pointer and the owner must outlive it or
// unsubscribe, as before.
//
// Delegates bound to the same (object, member function) pair compare equal, so a
// fresh delegate for the same pair can unsubscribe an earlier one. A delegate
// made from a lambda equals only its copies. A lambda, a plain function or null
// converts to a delegate where one is taken, so callers may still hand a lambda.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                      !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                      std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable) : Delegate(Make(std::forward<F>(callable))) {}

    // A copy made while a tree is cloned follows its target into the copy.
    Delegate(const Delegate& other)
        : m_fn(other.m_fn),
          m_target(other.m_target),
          m_methodType(other.m_methodType),
          m_token(other.m_token),
          m_life(detail::RemapSlot(other.m_life)),
          m_watched(other.m_watched) {
        std::memcpy(m_method, other.m_method, sizeof(m_method));
    }
    Delegate(Delegate&&) noexcept = default;
    Delegate& operator=(const Delegate&) = default;
    Delegate& operator=(Delegate&&) noexcept = default;

    template <typename T, typename M>
    static Delegate Bind(T* object, M T::*method) {
        Delegate d;
        if constexpr (std::is_base_of_v<Object, T>) {
            // The target is found through its slot at each call, never kept.
            d.Watch(object, [method](Object* target, Args... args) -> R {
                return (static_cast<T*>(target)->*method)(std::forward<Args>(args)...);
            });
        } else {
            d.m_fn = [object, method](Object*, Args... args) -> R {
                return (object->*method)(std::forward<Args>(args)...);
            };
            d.m_target = object;
        }
        d.m_methodType = &typeid(method);
        static_assert(sizeof(method) <= sizeof(d.m_method));
        std::memcpy(d.m_method, &method, sizeof(method));
        return d;
    }

    // A callable tied to an engine object's life: called with the object
    // first, `fn(T&, Args...)`, and not at all once the object has died. Its
    // copy in a clone of the object's tree is called with the object's copy.
    // Equal only to its copies, as any lambda.
    template <typename T, typename F,
              typename = std::enable_if_t<std::is_base_of_v<Object, T> &&
                                          !std::is_member_pointer_v<std::decay_t<F>>>>
    static Delegate Bind(T* object, F&& fn) {
        Delegate d;
        d.Watch(object, [fn = std::forward<F>(fn)](Object* target, Args... args) -> R {
            return fn(*static_cast<T*>(target), std::forward<Args>(args)...);
        });
        d.m_token = std::make_shared<char>(0);
        return d;
    }

    static Delegate From(R (*function)(Args...)) {
        Delegate d;
        if (!function)
            return d;
        d.m_fn = [function](Object*, Args... args) -> R { return function(std::forward<Args>(args)...); };
        d.m_target = reinterpret_cast<const void*>(function);
        d.m_methodType = &typeid(function);
        return d;
    }

    template <typename F>
    static Delegate From(F&& callable) {
        return Make(std::forward<F>(callable));
    }

    Delegate& operator=(std::nullptr_t) {
        *this = Delegate();
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(m_fn); }
    // Bound to an engine object that has died.
    bool Expired() const { return m_watched && !(m_life && m_life->object); }

    R operator()(Args... args) const {
        Object* target = m_life ? m_life->object : nullptr;
        if (m_watched && !target) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return m_fn(target, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.m_token || b.m_token)
            return a.m_token == b.m_token && a.m_life == b.m_life;
        if (a.m_watched != b.m_watched || a.m_methodType == nullptr || b.m_methodType == nullptr)
            return false;
        // An engine object is known by its slot, which stays its own after it
        // dies; a plain object by its address.
        if (a.m_watched ? a.m_life != b.m_life : a.m_target != b.m_target)
            return false;
        if (*a.m_methodType != *b.m_methodType)
            return false;
        return std::memcmp(a.m_method, b.m_method, sizeof(a.m_method)) == 0;
    }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a.m_fn; }

    // The object called: the engine object while it lives (null after), or
    // the plain object or function bound.
    const void* target() const { return m_watched ? (m_life ? m_life->object : nullptr) : m_target; }

private:
    using Call = std::function<R(Object*, Args...)>;

    template <typename T>
    void Watch(T* object, Call call) {
        m_fn = std::move(call);
        m_watched = true;
        if (object)
            m_life = static_cast<const Object*>(object)->slot();
    }

    template <typename F>
    static Delegate Make(F&& callable) {
        if constexpr (std::is_convertible_v<F, R (*)(Args...)> && !std::is_class_v<std::decay_t<F>>) {
            return From(static_cast<R (*)(Args...)>(callable));
        } else {
            Delegate d;
            std::function<R(Args...)> fn = std::forward<F>(callable);
            if (fn) {
                d.m_fn = [fn = std::move(fn)](Object*, Args... args) -> R {
                    return fn(std::forward<Args>(args)...);
                };
                d.m_token = std::make_shared<char>(0);
            }
            return d;
        }
    }

    Call m_fn;
    const void* m_target = nullptr;
    const std::type_info* m_methodType = nullptr;
    alignas(void*) unsigned char m_method[2 * sizeof(void*)] = {};
    // A lambda's identity, shared by its copies.
    std::shared_ptr<char> m_token;
    // The bound engine object's slot; empty once the object is gone.
    std::shared_ptr<detail::ObjectSlot> m_life;
    bool m_watched = false;
};

// A delegate for (object, member function), its signature read off the member:
// `engine::Bind(this, &Self::cbFinish)`.
template <typename T, typename R, typename... Args>
Delegate<R(Args...)> Bind(T* object, R (T::*method)(Args...)) {
    return Delegate<R(Args...)>::Bind(object, method);
}

namespace detail {
// What an event and its connections share: the event may go first.
template <typename Handler>
struct EventState {
    struct Entry {
        Handler handler;
        uint64_t id = 0;
        bool once = false;
    };
    std::vector<Entry> entries;
    uint64_t nextId = 1;

    void Erase(uint64_t id) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->id == id) {
                entries.erase(it);
                return;
            }
        }
    }
    void DropExpired() {
        std::erase_if(entries, [](const Entry& e) { return e.handler.Expired(); });
    }
};
}  // namespace detail

// One subscription that ends when the connection goes, is reset or is replaced:
// "one subscription per run" is a field assigned anew each run. A copy of a
// connection is empty (a cloned component is not subscribed on its own account).
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) {}
    Connection& operator=(const Connection&) {
        Disconnect();
        return *this;
    }
    Connection(Connection&& other) noexcept : m_disconnect(std::move(other.m_disconnect)) {
        other.m_disconnect = nullptr;
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            m_disconnect = std::move(other.m_disconnect);
            other.m_disconnect = nullptr;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (m_disconnect) {
            auto fn = std::move(m_disconnect);
            m_disconnect = nullptr;
            fn();
        }
    }
    bool Connected() const { return static_cast<bool>(m_disconnect); }

private:
    template <typename...>
    friend class Event;
    explicit Connection(std::function<void()> disconnect) : m_disconnect(std::move(disconnect)) {}
    std::function<void()> m_disconnect;
};

// A multicast event: handlers run in subscription order; the same handler may
// stand twice. Unsubscribe removes the last equal entry. Raising iterates over a
// copy, so a handler may unsubscribe itself or others while it runs. A handler
// whose engine object has died is skipped, even when it died earlier in the same
// raise, and dropped. A one-shot handler leaves before it runs.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    // A copy holds the same handlers on its own list.
    Event(const Event& other) : m_state(std::make_shared<State>(*other.m_state)) {}
    Event& operator=(const Event& other) {
        if (this != &other)
            m_state = std::make_shared<State>(*other.m_state);
        return *this;
    }

    void Subscribe(Handler handler) { Add(std::move(handler), false); }

    template <typename T, typename M>
    void Subscribe(T* object, M T::*method) {
        Subscribe(Handler::Bind(object, method));
    }

    // Heard on the next raise only.
    void SubscribeOnce(Handler handler) { Add(std::move(handler), true); }

    template <typename T, typename M>
    void SubscribeOnce(T* object, M T::*method) {
        SubscribeOnce(Handler::Bind(object, method));
    }

    // Subscribed for as long as the returned connection lasts.
    [[nodiscard]] Connection Connect(Handler handler) {
        const uint64_t id = Add(std::move(handler), false);
        std::weak_ptr<State> weak = m_state;
        return Connection([weak, id] {
            if (auto state = weak.lock())
                state->Erase(id);
        });
    }

    template <typename T, typename M>
    [[nodiscard]] Connection Connect(T* object, M T::*method) {
        return Connect(Handler::Bind(object, method));
    }

    // Returns false when no equal handler was subscribed.
    bool Unsubscribe(const Handler& handler) {
        m_state->DropExpired();
        auto& entries = m_state->entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->handler == handler) {
                entries.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    template <typename T, typename M>
    bool Unsubscribe(T* object, M T::*method) {
        return Unsubscribe(Handler::Bind(object, method));
    }

    Event& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    void Invoke(Args... args) const {
        // The state is held for the raise: a handler may destroy the event's owner.
        const std::shared_ptr<State> state = m_state;
        const std::vector<typename State::Entry> snapshot = state->entries;
        bool bSawExpired = false;
        for (const auto& e : snapshot) {
            if (e.handler.Expired()) {
                bSawExpired = true;
                continue;
            }
            if (e.once)
                state->Erase(e.id);
            e.handler(args...);
        }
        if (bSawExpired)
            state->DropExpired();
    }
    void operator()(Args... args) const { Invoke(args...); }

    // Live handlers only; dead ones are dropped here too.
    size_t Count() const {
        m_state->DropExpired();
        return m_state->entries.size();
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { m_state->entries.clear(); }

private:
    using State = detail::EventState<Handler>;

    uint64_t Add(Handler handler, bool once) {
        const uint64_t id = m_state->nextId++;
        m_state->entries.push_back({std::move(handler), id, once});
        return id;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
