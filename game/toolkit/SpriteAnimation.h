#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

// Shows the frame "<spriteName><frame>" (vomit_b3, mainidle_normal_body0) on
// a world sprite and/or an interface image. Callers, clips and LumpAnimation
// change the two fields; the sprite is looked up only when one of them changed.
// Clips drive it through "SpriteAnimation.frame" and "SpriteAnimation.spriteName".
class SpriteAnimation : public engine::Behaviour {
public:
    SpriteAnimation();

    engine::Ref<engine::SpriteRenderer> obj_sprite;  // optional
    engine::Ref<engine::Image> obj_img;              // optional
    std::string spriteName;
    // The atlas the frames come from ("Main Atlas"); empty: the first of the
    // sprite manager's atlases that has the name.
    std::string atlasName;
    int32_t frame = 0;
    int32_t prevFrame = -1;
    std::string prevSpriteName;

    // After every per-frame update, so clips and frame steppers of this frame show at once.
    void LateUpdate() override;
};
