#include "game/toolkit/TweenUtil.h"

void TweenUtil::OnEnable() {
    if (m_bIsEnablePlay)
        setPlay();
}

engine::Tweener* TweenUtil::getTweener() {
    // Looked up once and kept, as the tween lives on the same object.
    if (!tweener)
        tweener = GetComponent<engine::Tweener>();
    return tweener.get();
}

void TweenUtil::setPlay() {
    if (engine::Tweener* t = getTweener()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void TweenUtil::setReversePlay() {
    if (engine::Tweener* t = getTweener())
        t->PlayReverse();
}
