// The frame cap on the real clock: a loop of light frames (2 ms of work) held
// to 60 a second by the pacer, as a window without vsync runs, for three
// seconds. Prints the rate and the CPU the loop used; the pacing logic itself
// is tested on a clock of its own in tests/unit/core.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "engine/core/FramePacer.h"

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main() {
    using Clock = std::chrono::steady_clock;
    engine::FramePacer pacer = engine::FramePacer::RealTime();
    const auto start = Clock::now();
    const double cpu0 = CpuSeconds();
    int frames = 0;
    volatile double sink = 0.0;
    while (Clock::now() - start < std::chrono::seconds(3)) {
        const auto workEnd = Clock::now() + std::chrono::milliseconds(2);
        while (Clock::now() < workEnd)
            sink = sink + 1.0;
        pacer.EndFrame(60);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = frames / seconds;
    std::printf("frame cap at 60: %.2f fps over %.1f s (%+.1f %%), %.2f core used\n", rate, seconds,
                (rate / 60.0 - 1.0) * 100.0, (CpuSeconds() - cpu0) / seconds);
    return 0;
}
