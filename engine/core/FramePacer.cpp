#include "engine/core/FramePacer.h"

#include <chrono>
#include <thread>
#include <utility>

namespace engine {

FramePacer::FramePacer(Clock now, Sleep sleep) : m_now(std::move(now)), m_sleep(std::move(sleep)) {}

FramePacer FramePacer::RealTime() {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point start = Steady::now();
    return FramePacer(
        [start] { return std::chrono::duration<double>(Steady::now() - start).count(); },
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); });
}

void FramePacer::EndFrame(int targetFrameRate) {
    m_lastSleep = 0.0;
    const double now = m_now();
    if (targetFrameRate <= 0) {
        m_due = -1.0;
        return;
    }
    const double period = 1.0 / targetFrameRate;
    if (m_due < 0.0 || targetFrameRate != m_rate) {
        // The first frame or a new rate: the grid starts with the frame to come.
        m_rate = targetFrameRate;
        m_due = now;
        return;
    }
    m_due += period;
    if (now > m_due + period)
        m_due = now;  // a stall: start again from here rather than rush
    const double wait = m_due - now;
    if (wait > 0.0) {
        m_sleep(wait);
        m_lastSleep = wait;
    }
}

}  // namespace engine
