#pragma once
#include "engine/anim/Tweener.h"
#include "engine/core/Behaviour.h"

// Plays the object's tween forward whenever the object is enabled (popups
// and badges that pop in each time they appear).
class TweenUtil : public engine::Behaviour {
public:
    bool m_bIsEnablePlay = true;

    void OnEnable() override;
    void setPlay();
    void setReversePlay();

private:
    engine::Tweener* getTweener();
    engine::Ref<engine::Tweener> tweener;
};
