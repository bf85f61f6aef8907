/*
 * Shows the title while its clip runs: setPlay raises a flag, then Update polls the clip and hides
 * the root once it stops.
 */
#include "game/shell/UI_Title.h"

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void UI_Title::Awake() {
    RequireReferences({ENGINE_REF(m_goRoot), ENGINE_REF(m_anim)});
}

void UI_Title::setPlay() {
    if (m_goRoot)
        m_goRoot->SetActive(true);
    m_bIsPlay = true;
    if (engine::Animation* anim = m_anim.get()) {
        anim->Stop();
        if (!anim->Play())
            engine::Debug::LogWarning("UI_Title: the title has no clip to play");
    }
}

bool UI_Title::IsEnable() const {
    return m_goRoot && m_goRoot->activeSelf();
}

void UI_Title::Update() {
    if (!m_bIsPlay)
        return;
    // A missing animation or a clip that never started falls through here, so the title still
    // closes.
    if (m_anim && m_anim->isPlaying())
        return;
    m_bIsPlay = false;
    if (m_goRoot)
        m_goRoot->SetActive(false);
}
