#pragma once
#include <cstdint>

#include "engine/core/Event.h"

// A count-up timer that its owner drives by hand: nothing advances it but the
// owner's calls to Update (scaled frame time), FixedUpdate (real time since
// the mark) or UpdateElapsed (a clock of the owner's own). It counts towards
// a set time, can repeat, optionally a limited number of times, and raises
// _EventFinish at the end of each period. A set time of exactly 0 means "no
// period": the timer never finishes and Play refuses to start it.
class LcTimer {
public:
    LcTimer() = default;
    explicit LcTimer(float fTime);
    LcTimer(float fTime, bool bStartOn);
    LcTimer(float fTime, bool bStartOn, bool loop);

    bool _pause() const { return !m_bPlay; }
    // Seconds left in the period, never below 0.
    float remain() const;
    float elapsed() const { return m_fElapsed; }
    float settime() const { return m_fSetTime; }
    int32_t loopcount() const { return m_nLoopCount; }
    bool IsPlaying() const { return m_bPlay; }

    // Adds the frame's scaled delta time while running; never looks at the mark.
    void Update();
    // Adds the real time since the mark while running, and takes the mark.
    void FixedUpdate();
    // While running, the elapsed time is what the owner's clock says (never
    // below 0), then the finish check: for waits that must follow a clock the
    // game does not run, such as the wall clock across a time in the background.
    void UpdateElapsed(float fElapsed);
    // The finish check, which also runs after each advance.
    void UpdateTime();
    // Takes the mark: remembers the real-time clock now.
    void UpdateLastTime();
    // Clears everything but the subscriptions, and takes the mark.
    void Initialize();
    void Set(float fTime);
    // With reset, also starts the period over: elapsed and loop count 0, mark taken.
    void Set(float fTime, bool reset);
    // Starts a period from 0. _nMaxLoopCount below 1 loops without limit. The
    // loop count is kept, so a limited loop resumed after ResetReady counts on.
    void Play(bool _bIsLoop = false, int _nMaxLoopCount = 0);
    // A new set time, from 0 with the loop count cleared; runs unless _fTime is 0.
    void ResetPlay(float _fTime);
    // Stops and rewinds, keeping the set time, the loop flag and the counts.
    void ResetReady();
    // Jumps to the end of the period: the next advance of a running timer finishes it.
    void Ready();
    // Pause(false) also starts a timer that was never played, from where it stands.
    void Pause(bool tf);
    // Lengthens (or shortens) the period; does not run the finish check.
    void AddSetTime(float fTime);
    // Winds back, never below 0.
    void DecreaseElapsed(float fTime);
    bool IsProgress(float fOffset) const { return m_fElapsed < m_fSetTime - fOffset; }

    // Seconds to the end of the period; negative once a stopped timer has overrun.
    float ReverseElapsed() const { return m_fSetTime - m_fElapsed; }
    // The elapsed share, rising from 0 to 1. The normalised forms divide by the
    // set time (less the offset); ask for them only while that is not 0.
    float ReverseElapsedNormal() const { return m_fElapsed / m_fSetTime; }
    float ReverseElapsedNormal(float fOffset) const { return m_fElapsed / (m_fSetTime - fOffset); }
    // The remaining share, falling from 1 to 0.
    float ElapsedNormal() const { return 1.f - m_fElapsed / m_fSetTime; }
    float ElapsedNormal(float fOffset) const { return 1.f - m_fElapsed / (m_fSetTime - fOffset); }

private:
    float m_fElapsed = 0.f;
    float m_fSetTime = 0.f;
    // Real-time clock reading (unscaled seconds since start-up) at the last mark.
    float m_fLastTime = 0.f;
    bool m_bPlay = false;
    bool m_bLoop = false;
    // Periods finished while looping since the count was last cleared.
    int32_t m_nLoopCount = 0;
    // Periods after which a looping timer stops and clears itself; below 1, no limit.
    int32_t m_nMaxLoopCount = 0;

public:
    // Raised at the end of each period; handlers run in subscription order.
    // The timer never drops its owner's subscriptions.
    engine::Event<> _EventFinish;
};
