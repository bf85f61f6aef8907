/*
 * Rewinds and restarts the tweens on the object itself, not its children, at each enable.
 */
#include "game/toolkit/EffectFlash.h"

#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"

void EffectFlash::OnEnable() {
    for (engine::Tweener* tween : gameObject()->GetComponents<engine::Tweener>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}
