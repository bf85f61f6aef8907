/*
 * Remembers the placed scale and position once and works out each adjustment from them, so
 * repeated calls do not add up. Apply compares the camera's view with the reference, then either
 * scales both axes alike or widens and extends downward.
 */
#include "engine/render/ViewCover.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void ViewCover::Awake() {
    m_baseScale = transform()->localScale();
    m_basePosition = transform()->localPosition();
    m_based = true;
}

void ViewCover::Apply() {
    if (!m_based)
        Awake();
    const Camera* cam = camera.get();
    if (!cam)
        return;
    // For a 9:16 reference, a 3:4 view gives 0.75 / 0.5625 = 1.33; a narrower view stays at 1.
    const float widen = std::max(1.f, cam->aspect() / Screen::kReferenceAspect);
    Vector3 scale{m_baseScale.x * widen, m_baseScale.y, m_baseScale.z};
    Vector3 position = m_basePosition;
    if (evenly) {
        const float size = cam->orthographicSize();
        const float heighten = size > 0.f ? std::max(1.f, cam->viewHalfHeight() / size) : 1.f;
        const float k = std::max(widen, heighten);
        scale = {m_baseScale.x * k, m_baseScale.y * k, m_baseScale.z};
        if (transform()->localScale() != scale)
            transform()->SetLocalScale(scale);
        return;
    }
    // What the camera sees more below, in the parent's units.
    const Transform* parent = transform()->parent();
    const float parentScale = parent ? parent->lossyScale().y : 1.f;
    const float extra =
        parentScale > 0.f ? (cam->viewHalfHeight() - cam->orthographicSize()) / parentScale : 0.f;
    const auto* sr = GetComponent<SpriteRenderer>();
    if (reachBottom && extra > 0.f && sr && sr->sprite()) {
        // The picture's height in its parent's units; its top edge stays
        // where it was placed.
        const float height = sr->sprite()->size().y * m_baseScale.y;
        if (height > 0.f) {
            // With height 10, extra 1, base scale 1 and a centred pivot, the scale becomes 1.1 and
            // the position drops 0.5: the top stays at +5 and the bottom reaches -6.
            scale.y = m_baseScale.y * (height + extra) / height;
            position.y = m_basePosition.y - (1.f - sr->sprite()->pivot().y) * extra;
        }
    }
    if (transform()->localScale() != scale)
        transform()->SetLocalScale(scale);
    // Without extra height this is the base position, which also undoes an earlier downward shift.
    if (transform()->localPosition() != position)
        transform()->SetLocalPosition(position);
}

}  // namespace engine
