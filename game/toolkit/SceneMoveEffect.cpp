#include "game/toolkit/SceneMoveEffect.h"

#include <utility>

#include "engine/core/Debug.h"

SceneMoveEffect::SceneMoveEffect() {
    ExposeMessage("cbAnim_Finish", &SceneMoveEffect::cbAnim_Finish);
    ExposeMessage("cbAnim_RewindFinish", &SceneMoveEffect::cbAnim_RewindFinish);
}

engine::Animation* SceneMoveEffect::anim() {
    // A scene that leaves the reference empty uses the animation on this object.
    if (!m_anim)
        m_anim = GetComponent<engine::Animation>();
    return m_anim.get();
}

void SceneMoveEffect::setUp() {
    m_cbFinish = nullptr;
    m_bIsEnable = false;
    if (m_goRoot)
        m_goRoot->SetActive(false);
}

void SceneMoveEffect::setPlay(PlayType eType, engine::Delegate<void()> cbFinish) {
    ++m_nPlayCount;
    if (m_goRoot)
        m_goRoot->SetActive(true);
    m_cbFinish = std::move(cbFinish);
    m_bIsEnable = true;
    m_ePlayType = eType;
    engine::Animation* a = anim();
    engine::AnimationState* state = a ? (*a)[kClipName] : nullptr;
    if (!state) {
        // Without its clip the transition would stay "playing" for ever and
        // hold up the scene that waits for it: it ends at once instead.
        engine::Debug::LogError("SceneMoveEffect: no clip \"{}\"; the transition ends at once", kClipName);
        if (eType == PlayType::Play)
            cbAnim_Finish();
        else
            cbAnim_RewindFinish();
        return;
    }
    if (eType == PlayType::Play) {
        state->SetTime(0.f);
        state->speed = 1.f;
    } else {
        state->SetTime(state->length());
        state->speed = -1.f;
    }
    a->Play(kClipName);
}

void SceneMoveEffect::cbAnim_Finish() {
    if (m_ePlayType == PlayType::Play)
        finishPlay(false);
}

void SceneMoveEffect::cbAnim_RewindFinish() {
    if (m_ePlayType == PlayType::Rewind)
        finishPlay(true);
}

void SceneMoveEffect::finishPlay(bool bIsHide) {
    // Taken out first: the callback may start the next play, which then
    // must not be stopped here.
    const int play = m_nPlayCount;
    auto cb = std::exchange(m_cbFinish, nullptr);
    if (cb)
        cb();
    if (m_nPlayCount != play)
        return;
    if (bIsHide && m_goRoot)
        m_goRoot->SetActive(false);
    if (engine::Animation* a = anim())
        a->Stop();
    m_bIsEnable = false;
}
