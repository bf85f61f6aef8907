#pragma once
#include <cstdint>

namespace engine {

class Component;
class GameObject;
class RectTransform;

// What a component is to the interface's per-frame walks, found once per
// component type and then looked up by the type's identity: the walks meet
// every component of every element every frame, and asking each one with a
// dynamic cast cost more than everything else they do.
struct UiKinds {
    enum : uint8_t {
        kRectTransform = 1,
        kGraphic = 2,
        kCanvasGroup = 4,
        kMask = 8,
        kRectMask = 16,
        kCanvas = 32,
    };
    static uint8_t Of(const Component* c);
    // The object's rectangle, or null.
    static RectTransform* RectOf(const GameObject* go);
};

}  // namespace engine
