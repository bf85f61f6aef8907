#include "game/toolkit/AlphaMaskSet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteMask.h"

void AlphaMaskSet::Init() {
    Apply();
}

void AlphaMaskSet::SetMaskCutoff(float m_cutoff) {
    cutoff = m_cutoff;
    Apply();
}

void AlphaMaskSet::Apply() {
    if (mask_main)
        mask_main->SetAlphaCutoff(cutoff);
}

void AlphaMaskSet::PlayMaskCutoff(float m_cutoff, float m_time, bool m_isUnActive) {
    PlayMaskCutoff(cutoff, m_cutoff, m_time, m_isUnActive);
}

void AlphaMaskSet::PlayMaskCutoff(float m_start, float m_end, float m_time, bool m_isUnActive) {
    StopRoutine(cor_cutoff);
    cor_cutoff = StartRoutine(coCutoff(m_start, m_end, m_time, m_isUnActive));
}

engine::Routine AlphaMaskSet::coCutoff(float m_start, float m_end, float m_time, bool m_isUnActive) {
    cutoff = m_start;
    float t = 0.f;
    while (t < 1.f) {
        t = m_time > 0.f ? std::min(t + engine::Time::deltaTime() / m_time, 1.f) : 1.f;
        cutoff = m_start + t * (m_end - m_start);
        Apply();
        co_await engine::NextFrame();
    }
    cor_cutoff = {};
    if (m_isUnActive)
        gameObject()->SetActive(false);
}
