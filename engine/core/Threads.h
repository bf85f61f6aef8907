#pragma once
// Whether the platform runs threads: everywhere but a browser page built
// without them (shared memory across origins needs headers from whoever hosts
// the page). Work that would go to a worker runs on the calling thread there.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define SKYHOP_HAS_THREADS 1
#else
#define SKYHOP_HAS_THREADS 0
#endif
