/*
 * Starts the object's animation and holds a callback until the clip's finish message, bound by
 * name in the constructor, calls it.
 */
#include "game/toolkit/BiController.h"

#include "engine/anim/Animation.h"

BiController::BiController() {
    ExposeMessage("cbAnim_PlaySound", &BiController::cbAnim_PlaySound);
    ExposeMessage("cbAnim_Finish", &BiController::cbAnim_Finish);
}

void BiController::setPlay(engine::Delegate<void()> _cbFinish) {
    if (!m_anim)
        m_anim = GetComponent<engine::Animation>();
    // Stored before Play, so the finish message finds the new callback.
    m_cbFinish = std::move(_cbFinish);
    if (m_anim)
        m_anim->Play();
}

void BiController::cbAnim_PlaySound(int /*_nIndex*/) {}

void BiController::cbAnim_Finish() {
    if (m_cbFinish)
        m_cbFinish();
}
