/*
 * Keeps a sprite mask's alpha cut-off in step with the cutoff field, which is either set at once
 * or moved by a single wipe routine that a newer wipe replaces.
 */
#include "game/toolkit/AlphaMaskSet.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteMask.h"
#include "game/toolkit/CutoffWipe.h"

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
    // Without this stop, the old wipe and the new one would both keep writing cutoff.
    StopRoutine(cor_cutoff);
    cor_cutoff = StartRoutine(coCutoff(m_start, m_end, m_time, m_isUnActive));
}

engine::Routine AlphaMaskSet::coCutoff(float m_start, float m_end, float m_time, bool m_isUnActive) {
    cutoff = m_start;
    co_await CutoffWipe(m_start, m_end, m_time, [this](float f) {
        cutoff = f;
        Apply();
    });
    // The wipe is over, so a later PlayMaskCutoff finds no old handle to stop.
    cor_cutoff = {};
    if (m_isUnActive)
        gameObject()->SetActive(false);
}
