/*
 * Wipes a group of sprites through one shared material. Init must run first: it makes the material
 * and hands it to the enabled renderers, after which a single SetCutOff changes them all.
 * PlayMaskShader runs the wipe as a routine that writes each value to both cutoff and the
 * material.
 */
#include "game/toolkit/MaskShaderCutoff.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/CutoffWipe.h"

void MaskShaderCutoff::Init() {
    // A private copy, so wiping this group leaves every other user of the material alone.
    mat = origin_mat ? origin_mat->Clone()
                     : engine::Material::Create(engine::ShaderKind::Cutoff, "MaskShaderCutoff");
    list_sprite.clear();
    for (engine::SpriteRenderer* sr : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // A renderer disabled at this moment keeps its own material and takes no part in later
        // wipes.
        if (!sr->enabled())
            continue;
        sr->SetSharedMaterial(mat);
        list_sprite.emplace_back(sr);
    }
    SetCutOff(cutoff);
}

void MaskShaderCutoff::SetCutOff(float _f) {
    if (mat)
        mat->SetFloat("_Cutoff", engine::Mathf::Clamp01(_f));
}

void MaskShaderCutoff::PlayMaskShader(float m_start, float m_end, float m_time, bool m_isUnActive) {
    // Stopped first, so two wipes never write the same cutoff in turn.
    StopRoutine(cor_cutoff);
    cor_cutoff = StartRoutine(coCutoff(m_start, m_end, m_time, m_isUnActive));
}

engine::Routine MaskShaderCutoff::coCutoff(float m_start, float m_end, float m_time, bool m_isUnActive) {
    cutoff = m_start;
    co_await CutoffWipe(m_start, m_end, m_time, [this](float f) {
        cutoff = f;
        SetCutOff(cutoff);
    });
    // The handle is emptied before the object switches off, so it no longer refers to this
    // finished wipe.
    cor_cutoff = {};
    if (m_isUnActive)
        gameObject()->SetActive(false);
}
