#include "game/toolkit/LcTimer.h"

#include <algorithm>

#include "engine/core/Time.h"

// No constructor takes the mark: it stays at 0 until the first Play, Pause,
// Set(…, true), ResetPlay or Initialize, so a timer built running counts real
// time from start-up on its first FixedUpdate.
LcTimer::LcTimer(float fTime) : m_fSetTime(fTime) {}

LcTimer::LcTimer(float fTime, bool bStartOn) : m_fSetTime(fTime), m_bPlay(bStartOn) {}

LcTimer::LcTimer(float fTime, bool bStartOn, bool loop)
    : m_fSetTime(fTime), m_bPlay(bStartOn), m_bLoop(loop) {}

float LcTimer::remain() const {
    return std::max(m_fSetTime - m_fElapsed, 0.f);
}

void LcTimer::Update() {
    if (!m_bPlay)
        return;
    m_fElapsed += engine::Time::deltaTime();
    UpdateTime();
}

void LcTimer::FixedUpdate() {
    if (!m_bPlay)
        return;
    // Real time since the mark, whatever the time scale, including any time
    // the owner spent not calling us while we stayed running.
    m_fElapsed += engine::Time::realtimeSinceStartup() - m_fLastTime;
    UpdateLastTime();
    UpdateTime();
}

void LcTimer::UpdateElapsed(float fElapsed) {
    if (!m_bPlay)
        return;
    m_fElapsed = fElapsed > 0.f ? fElapsed : 0.f;
    UpdateTime();
}

void LcTimer::UpdateTime() {
    if (m_fSetTime == 0.f)
        return;
    if (m_fElapsed < m_fSetTime)
        return;

    if (!m_bLoop) {
        // Stopped before the handlers run, so a handler may start it again.
        // The elapsed time stays where it overran.
        m_bPlay = false;
        _EventFinish.Invoke();
        return;
    }

    // One period per check: an advance that overran several periods leaves
    // the rest for the next advance.
    m_fElapsed = std::max(m_fElapsed - m_fSetTime, 0.f);
    m_nLoopCount += 1;
    _EventFinish.Invoke();
    if (m_nMaxLoopCount < 1)
        return;
    // Read the counts again: a handler may have changed them.
    if (m_nLoopCount < m_nMaxLoopCount)
        return;
    Initialize();
}

void LcTimer::UpdateLastTime() {
    m_fLastTime = engine::Time::realtimeSinceStartup();
}

void LcTimer::Initialize() {
    m_bPlay = false;
    m_bLoop = false;
    m_fElapsed = 0.f;
    m_fSetTime = 0.f;
    m_nLoopCount = 0;
    m_nMaxLoopCount = 0;
    UpdateLastTime();
}

void LcTimer::Set(float fTime) {
    m_fSetTime = fTime;
}

void LcTimer::Set(float fTime, bool reset) {
    m_fSetTime = fTime;
    if (!reset)
        return;
    m_fElapsed = 0.f;
    m_nLoopCount = 0;
    UpdateLastTime();
}

void LcTimer::Play(bool _bIsLoop, int _nMaxLoopCount) {
    if (m_fSetTime == 0.f)
        return;
    m_nMaxLoopCount = _nMaxLoopCount;
    m_fElapsed = 0.f;
    m_bPlay = true;
    m_bLoop = _bIsLoop;
    UpdateLastTime();
}

void LcTimer::ResetPlay(float _fTime) {
    m_fSetTime = _fTime;
    m_fElapsed = 0.f;
    m_nLoopCount = 0;
    UpdateLastTime();
    if (_fTime == 0.f)
        return;
    m_nMaxLoopCount = 0;
    m_bPlay = true;
    UpdateLastTime();
}

void LcTimer::ResetReady() {
    m_bPlay = false;
    m_fElapsed = 0.f;
}

void LcTimer::Ready() {
    m_fElapsed = m_fSetTime;
}

void LcTimer::Pause(bool tf) {
    m_bPlay = !tf;
    UpdateLastTime();
}

void LcTimer::AddSetTime(float fTime) {
    m_fSetTime += fTime;
}

void LcTimer::DecreaseElapsed(float fTime) {
    m_fElapsed = std::max(m_fElapsed - fTime, 0.f);
}
