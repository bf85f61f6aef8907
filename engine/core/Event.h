#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

template <typename Signature>
class Delegate;

// A callable with an identity. Delegates bound to the same (object, member
// function) pair compare equal, so a fresh delegate for the same pair can
// unsubscribe an earlier one. A delegate made from a lambda equals only its copies.
template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <typename T, typename M>
    static Delegate Bind(T* object, M T::*method) {
        Delegate d;
        d.m_fn = [object, method](Args... args) -> R {
            return (object->*method)(std::forward<Args>(args)...);
        };
        d.m_target = object;
        d.m_methodType = &typeid(method);
        static_assert(sizeof(method) <= sizeof(d.m_method));
        std::memcpy(d.m_method, &method, sizeof(method));
        return d;
    }

    static Delegate From(R (*function)(Args...)) {
        Delegate d;
        d.m_fn = function;
        d.m_target = reinterpret_cast<const void*>(function);
        d.m_methodType = &typeid(function);
        return d;
    }

    template <typename F>
    static Delegate From(F&& callable) {
        Delegate d;
        d.m_fn = std::forward<F>(callable);
        d.m_token = std::make_shared<char>(0);
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(m_fn); }
    R operator()(Args... args) const { return m_fn(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.m_token || b.m_token)
            return a.m_token == b.m_token;
        if (a.m_target != b.m_target || a.m_methodType == nullptr || b.m_methodType == nullptr)
            return false;
        if (*a.m_methodType != *b.m_methodType)
            return false;
        return std::memcmp(a.m_method, b.m_method, sizeof(a.m_method)) == 0;
    }

    const void* target() const { return m_target; }

private:
    std::function<R(Args...)> m_fn;
    const void* m_target = nullptr;
    const std::type_info* m_methodType = nullptr;
    alignas(void*) unsigned char m_method[2 * sizeof(void*)] = {};
    std::shared_ptr<char> m_token;
};

// A multicast event: handlers run in subscription order; the same handler may
// stand twice. Unsubscribe removes the last equal entry. Raising iterates over a
// copy, so a handler may unsubscribe itself or others while it runs.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Subscribe(Handler handler) { m_handlers.push_back(std::move(handler)); }

    template <typename T, typename M>
    void Subscribe(T* object, M T::*method) {
        Subscribe(Handler::Bind(object, method));
    }

    // Returns false when no equal handler was subscribed.
    bool Unsubscribe(const Handler& handler) {
        for (auto it = m_handlers.rbegin(); it != m_handlers.rend(); ++it) {
            if (*it == handler) {
                m_handlers.erase(std::next(it).base());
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
        const std::vector<Handler> snapshot = m_handlers;
        for (const Handler& h : snapshot)
            h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return m_handlers.size(); }
    bool Empty() const { return m_handlers.empty(); }
    void Clear() { m_handlers.clear(); }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace engine
