#pragma once

// Clang's thread-safety analysis (-Wthread-safety): which mutex guards a
// field, which a function needs held or takes. Other compilers check nothing
// and the macros expand to nothing.
#if defined(__clang__)
#define SKYHOP_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define SKYHOP_THREAD_ANNOTATION(x)
#endif

// A type that is a lock (engine::Mutex), and one that holds a lock for its lifetime (engine::MutexLock).
#define SKYHOP_CAPABILITY(name) SKYHOP_THREAD_ANNOTATION(capability(name))
#define SKYHOP_SCOPED_CAPABILITY SKYHOP_THREAD_ANNOTATION(scoped_lockable)
// A field read or written only with the mutex held.
#define SKYHOP_GUARDED_BY(mutex) SKYHOP_THREAD_ANNOTATION(guarded_by(mutex))
// A pointer whose target is read or written only with the mutex held.
#define SKYHOP_PT_GUARDED_BY(mutex) SKYHOP_THREAD_ANNOTATION(pt_guarded_by(mutex))
// A function called with the mutex held, or without it.
#define SKYHOP_REQUIRES(...) SKYHOP_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define SKYHOP_EXCLUDES(...) SKYHOP_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// A function that takes the mutex, or lets go of it.
#define SKYHOP_ACQUIRE(...) SKYHOP_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define SKYHOP_RELEASE(...) SKYHOP_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define SKYHOP_TRY_ACQUIRE(...) SKYHOP_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
// A function returning the mutex that guards what it returns.
#define SKYHOP_RETURN_CAPABILITY(mutex) SKYHOP_THREAD_ANNOTATION(lock_returned(mutex))
