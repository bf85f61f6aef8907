#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// The screen pixel at the centre of an interface element, where a finger
// would press it.
inline engine::Vector2 ScreenCentre(engine::GameObject* go) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
    return canvas ? canvas->rootCanvas()->WorldToScreenPoint(centre) : engine::Vector2{centre.x, centre.y};
}

}  // namespace testsupport
