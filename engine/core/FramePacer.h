#pragma once
#include <functional>

namespace engine {

// Holds a window's loop to the game's target frame rate when the display does
// not (no vsync on virtual machines, remote desktops, some drivers): after a
// frame is shown it sleeps until the next frame is due, never spins. The
// frames are due on a fixed grid, so a late wake-up shortens the next wait and
// the average stays on the target; a frame late by more than a whole period
// starts the grid again instead of rushing to catch up. With vsync at the
// target rate the swap has already waited and the pacer sleeps nothing.
class FramePacer {
public:
    // Seconds on a monotonic clock, and a sleep of about that many seconds.
    using Clock = std::function<double()>;
    using Sleep = std::function<void(double)>;

    FramePacer(Clock now, Sleep sleep);
    // On the steady clock and the thread's own sleep.
    static FramePacer RealTime();

    // Called once a frame has been presented. `targetFrameRate` ≤ 0 means as
    // fast as the display allows: nothing is waited for.
    void EndFrame(int targetFrameRate);
    // Seconds slept by the last EndFrame.
    double lastSleep() const { return m_lastSleep; }

private:
    Clock m_now;
    Sleep m_sleep;
    double m_due = -1.0;  // when the next frame may start; negative: no grid yet
    int m_rate = 0;
    double m_lastSleep = 0.0;
};

}  // namespace engine
