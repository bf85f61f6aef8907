/*
 * Routes each SetEffect form to the PlayEffect of the concrete kind, found by a cast at run time.
 * The argument list picks the form and the object's real class decides whether anything plays. The
 * two particle helpers at the end are shared by the kinds that show particle systems.
 */
#include "game/toolkit/Effect.h"

#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "game/toolkit/EffectBestScore.h"
#include "game/toolkit/EffectGatCoin.h"
#include "game/toolkit/EffectJumpFinish.h"
#include "game/toolkit/EffectPerfectJump.h"
#include "game/toolkit/EffectPiece.h"

void Effect::SetEffect(engine::Vector3 m_pos, engine::Delegate<void()> m_cbFinish) {
    // On any other kind the callback is dropped without being called, so nothing that must happen
    // may hang on it.
    if (auto* coin = dynamic_cast<EffectGatCoin*>(this))
        coin->PlayEffect(m_pos, std::move(m_cbFinish));
}

void Effect::SetEffect(ED::ObjectColor m_color, engine::Vector3 m_pos) {
    if (auto* landing = dynamic_cast<EffectJumpFinish*>(this))
        landing->PlayEffect(m_color, m_pos);
    else if (auto* piece = dynamic_cast<EffectPiece*>(this))
        piece->PlayEffect(m_color, m_pos);
}

void Effect::SetEffect(engine::Vector3 m_pos, bool m_isBool) {
    if (auto* perfect = dynamic_cast<EffectPerfectJump*>(this))
        perfect->PlayEffect(m_pos, m_isBool);
}

void Effect::SetEffect(engine::Vector3 m_pos) {
    if (auto* best = dynamic_cast<EffectBestScore*>(this))
        best->PlayEffect(m_pos);
}

void Effect::PlayWithChildren(engine::ParticleSystem* ps) {
    if (!ps)
        return;
    // The true takes in systems on inactive objects as well; the stop below walks the same set.
    for (engine::ParticleSystem* each :
         ps->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        each->Play();
}

void Effect::StopWithChildren(engine::ParticleSystem* ps) {
    if (!ps)
        return;
    for (engine::ParticleSystem* each :
         ps->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        each->Stop();
}
