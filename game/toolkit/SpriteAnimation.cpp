/*
 * Turns a name and a frame number into a sprite and hands it to the renderer, the image or both.
 * Clips write the two fields through the properties registered here, other code writes them
 * directly, and LateUpdate compares them with the values it last showed. Only those two fields are
 * compared, so a change of atlas or target alone shows at the next change of name or frame.
 */
#include "game/toolkit/SpriteAnimation.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/AnimationProperties.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/base/SpriteManager.h"

namespace {

// The static's initializer runs once per process, so creating many instances registers the
// properties a single time.
void RegisterClipProperties() {
    static const bool registered = [] {
        // The small addition absorbs rounding just below a whole number: 2.99995 gives frame 3,
        // while 2.9 still gives 2.
        engine::AnimationProperties::RegisterFloat(
            "SpriteAnimation.frame", [](engine::GameObject& go, float v) {
                auto* sa = go.GetComponent<SpriteAnimation>();
                if (!sa)
                    return false;
                // Clip keys hold whole frame numbers; a curve between them moves on at each number.
                sa->frame = static_cast<int32_t>(std::floor(v + 1e-4f));
                return true;
            });
        engine::AnimationProperties::RegisterText("SpriteAnimation.spriteName",
                                                  [](engine::GameObject& go, const std::string& v) {
                                                      auto* sa = go.GetComponent<SpriteAnimation>();
                                                      if (!sa)
                                                          return false;
                                                      sa->spriteName = v;
                                                      return true;
                                                  });
        return true;
    }();
    (void)registered;
}

}  // namespace

SpriteAnimation::SpriteAnimation() {
    RegisterClipProperties();
}

void SpriteAnimation::LateUpdate() {
    // prevFrame starts at -1, so frame 0 also counts as a change the first time.
    if (spriteName == prevSpriteName && frame == prevFrame)
        return;
    // Stored before the lookup, so a missing sprite is not searched for again every frame.
    prevSpriteName = spriteName;
    prevFrame = frame;
    // A name no atlas holds clears the picture rather than leaving a stale frame.
    const std::string name = fmt::format("{0}{1}", spriteName, frame);
    // Stays null when the named atlas is not found, which clears the targets as well.
    std::shared_ptr<engine::Sprite> sprite;
    if (atlasName.empty())
        sprite = SpriteManager::Instance()->GetSprite(name);
    else if (auto atlas = SpriteManager::Instance()->GetAtlas(atlasName))
        sprite = atlas->GetSprite(name);
    if (engine::SpriteRenderer* sr = obj_sprite.get())
        sr->SetSprite(sprite);
    if (engine::Image* img = obj_img.get())
        img->SetSprite(sprite);
}
