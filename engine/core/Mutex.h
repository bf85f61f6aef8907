#pragma once
#include <condition_variable>
#include <mutex>

#include "engine/core/ThreadSafety.h"

namespace engine {

// A std::mutex that clang's thread-safety analysis knows as a lock, so that
// fields can say which one guards them (SKYHOP_GUARDED_BY).
class SKYHOP_CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() SKYHOP_ACQUIRE() { m_mutex.lock(); }
    void unlock() SKYHOP_RELEASE() { m_mutex.unlock(); }
    bool try_lock() SKYHOP_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};

// Holds a Mutex from its construction to its end; a condition variable may
// let go of it while it waits (ConditionVariable).
class SKYHOP_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) SKYHOP_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexLock() SKYHOP_RELEASE() {
        if (m_locked)
            m_mutex.unlock();
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    // Lets go early, or takes it again.
    void unlock() SKYHOP_RELEASE() {
        m_mutex.unlock();
        m_locked = false;
    }
    void lock() SKYHOP_ACQUIRE() {
        m_mutex.lock();
        m_locked = true;
    }

private:
    Mutex& m_mutex;
    bool m_locked = true;
};

// Waits under a MutexLock. The caller loops on its own condition, inside the
// function that holds the lock, where the analysis sees the guarded fields it reads.
class ConditionVariable {
public:
    // Lets go of the lock while it sleeps and holds it again when it returns.
    void Wait(MutexLock& lock) { m_cv.wait(lock); }
    void NotifyOne() { m_cv.notify_one(); }
    void NotifyAll() { m_cv.notify_all(); }

private:
    std::condition_variable_any m_cv;
};

}  // namespace engine
