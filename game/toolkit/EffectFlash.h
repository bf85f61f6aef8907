#pragma once
#include "engine/core/Behaviour.h"

// Plays the tweens of its object from their beginning every time the object
// is shown: a flash that runs once and leaves the object shown but spent
// (the best-score line's burst glare).
class EffectFlash : public engine::Behaviour {
public:
    void OnEnable() override;
};
