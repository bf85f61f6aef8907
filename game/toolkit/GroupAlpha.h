#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// One alpha for a whole group of world sprites (a wave strip and its parts).
// Clips drive it through "GroupAlpha.alpha".
class GroupAlpha : public engine::Behaviour {
public:
    GroupAlpha();

    float alpha = 1.f;
    std::vector<engine::Ref<engine::SpriteRenderer>> list_spriteRenderer;
    float prevAlpha = 1.f;

    void Start() override;
    // Late, so the alpha set by anything during the frame shows in that frame.
    void LateUpdate() override;
};
