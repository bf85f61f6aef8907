/*
 * Start gathers the sprites under the object once, and LateUpdate writes the group's alpha to them
 * when it has changed. Sprites added later are not picked up until Start runs again.
 */
#include "game/toolkit/GroupAlpha.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void RegisterClipProperties() {
    // A static local runs its initialiser once, so building many groups registers the property a
    // single time.
    static const bool registered = [] {
        engine::AnimationProperties::RegisterFloat("GroupAlpha.alpha", [](engine::GameObject& go, float v) {
            auto* ga = go.GetComponent<GroupAlpha>();
            if (!ga)
                return false;
            ga->alpha = v;
            return true;
        });
        return true;
    }();
    (void)registered;
}

}  // namespace

GroupAlpha::GroupAlpha() {
    RegisterClipProperties();
}

void GroupAlpha::Start() {
    // Hidden parts belong to the group too: they fade with it when they appear.
    list_spriteRenderer.clear();
    for (engine::SpriteRenderer* sr : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        list_spriteRenderer.emplace_back(sr);
    // Outside the clamped 0 to 1 range, so the first LateUpdate is sure to write, even for an
    // alpha of 1.
    prevAlpha = -1.f;
}

void GroupAlpha::LateUpdate() {
    alpha = engine::Mathf::Clamp01(alpha);
    if (alpha == prevAlpha)
        return;
    for (const auto& ref : list_spriteRenderer)
        if (engine::SpriteRenderer* sr = ref.get())
            sr->SetAlpha(alpha);
    prevAlpha = alpha;
}
