/*
 * Takes the best-score marker from its resting state through the burst and back. setUp measures
 * the label and stores where it belongs, Init puts the label and line there, and BestScoreSuccess
 * starts the tweens, swaps the line for a pooled effect and starts the wait that ends in the
 * callback. setUp has to run before Init, which builds the label's position from fTxtPosX and
 * bestScorePos.
 */
#include "game/toolkit/BestScore.h"

#include <utility>

#include "engine/anim/Tweener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/Effect.h"
#include "game/toolkit/SoundMgr.h"

void BestScore::setUp(float m_fTxtPosX) {
    float halfWidth = 0.f;
    if (obj_txt) {
        if (auto* sr = obj_txt->GetComponent<engine::SpriteRenderer>(); sr && sr->sprite())
            halfWidth = sr->sprite()->size().x * 0.5f;
        // Init reuses y and z from here, so calling setUp while the label is floated up would keep
        // the raised height.
        bestScorePos = obj_txt->transform()->localPosition();
    }
    // A label 4 units wide with m_fTxtPosX at -5 gets x = 2 - 5 = -3; with no sprite the half
    // width is 0.
    fTxtPosX = halfWidth + m_fTxtPosX;
}

void BestScore::Init() {
    bIsPlay = false;
    if (obj_txt) {
        const engine::Vector3 at(fTxtPosX, bestScorePos.y, bestScorePos.z);
        obj_txt->transform()->SetLocalPosition(at);
        if (auto* alpha = obj_txt->GetComponent<engine::TweenAlpha>())
            alpha->ResetToBeginning();
        if (auto* rise = obj_txt->GetComponent<engine::TweenPosition>()) {
            // The rise is rebuilt from the resting place: a label at y 2 floats to y 5.
            rise->from = at;
            rise->to = at + engine::Vector3(0.f, 3.f, 0.f);
            rise->ResetToBeginning();
        }
    }
    if (obj_line)
        obj_line->SetActive(true);
}

void BestScore::BestScoreSuccess(engine::Delegate<void()> _cbResult) {
    m_cbResult = std::move(_cbResult);
    if (obj_txt) {
        if (auto* alpha = obj_txt->GetComponent<engine::TweenAlpha>())
            alpha->PlayForward();
        if (auto* rise = obj_txt->GetComponent<engine::TweenPosition>())
            rise->PlayForward();
    }
    engine::Vector3 at = transform()->position();
    if (obj_line) {
        at = obj_line->transform()->position();
        obj_line->SetActive(false);
    }
    if (BEGIEffectManager* pool = BEGIEffectManager::Instance()) {
        if (Effect* burst = pool->GetEffect(BEGIEffectManager::EffectType::EFFECT_BESTSCORE))
            burst->SetEffect(at);
    }
    engine::Debug::Log("best score effect");
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::InGame_BestScore, 1.f, false);
    bIsPlay = true;
    StartRoutine(coFinish());
}

engine::Routine BestScore::coFinish() {
    co_await engine::Seconds(3.f);
    if (obj_line)
        obj_line->SetActive(true);
    // Cleared before the callback, so a callback that asks IsPlay gets false.
    bIsPlay = false;
    if (m_cbResult)
        m_cbResult();
}

void BestScore::OnDisable() {
    // A marker switched off mid-burst stays "playing" until Init.
    StopAllRoutines();
}
