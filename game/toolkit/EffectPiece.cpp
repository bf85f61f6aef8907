/*
 * Shows one piece pop: PlayEffect places the effect, picks the icon, starts the particles and both
 * tweened objects, then leaves coClose to call CloseEffect two seconds later.
 */
#include "game/toolkit/EffectPiece.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/SpriteManager.h"

int EffectPiece::IconNumber(ED::ObjectColor m_color) {
    switch (m_color) {
        case ED::ObjectColor::RED:
            return 1;
        case ED::ObjectColor::BLUE:
            return 2;
        case ED::ObjectColor::PUPPLE:
            return 4;
        case ED::ObjectColor::YELLOW:
            return 3;
        default:
            return 1;
    }
}

void EffectPiece::Restart(engine::GameObject* go) {
    if (!go)
        return;
    // The casts give both pointers one common type, which the braced list needs; a missing
    // component comes through as null and is skipped.
    for (engine::Tweener* tween : {static_cast<engine::Tweener*>(go->GetComponent<engine::TweenAlpha>()),
                                   static_cast<engine::Tweener*>(go->GetComponent<engine::TweenScale>())}) {
        if (!tween)
            continue;
        // Rewound first, so a replay doesn't carry on from where the last one ended.
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void EffectPiece::PlayEffect(ED::ObjectColor m_color, engine::Vector3 m_pos) {
    isInit = true;
    transform()->SetPosition(m_pos);
    if (obj_piece) {
        // YELLOW, for example, gives "icon_puzzle3".
        if (auto* sr = obj_piece->GetComponent<engine::SpriteRenderer>())
            sr->SetSprite(
                SpriteManager::Instance()->GetSprite("icon_puzzle" + std::to_string(IconNumber(m_color))));
    }
    PlayWithChildren(ptc_main);
    Restart(obj_piece);
    Restart(obj_glow);
    StartRoutine(coClose());
}

engine::Routine EffectPiece::coClose() {
    co_await engine::Seconds(2.f);
    CloseEffect();
}

// Ends only the flag and the particles; the piece and glow stay as their tweens left them.
void EffectPiece::CloseEffect() {
    isInit = false;
    StopWithChildren(ptc_main);
}
