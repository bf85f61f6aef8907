/*
 * Sorts components into bit flags by dynamic type and remembers the answer for each type, so the
 * casts in Of run only when a type is first met. RectOf uses the flags to find an object's
 * rectangle.
 */
#include "engine/ui/UiKinds.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

uint8_t UiKinds::Of(const Component* c) {
    // A handful of component types: a short list beats a hash.
    static auto* known = new std::vector<std::pair<const std::type_info*, uint8_t>>();
    // typeid needs a live object: a null `c` would throw.
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, kind] : *known)
        if (t == type)
            return kind;
    uint8_t kind = 0;
    if (dynamic_cast<const RectTransform*>(c))
        kind |= kRectTransform;
    if (dynamic_cast<const Graphic*>(c))
        kind |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(c))
        kind |= kCanvasGroup;
    if (dynamic_cast<const Mask*>(c))
        kind |= kMask;
    if (dynamic_cast<const RectMask2D*>(c))
        kind |= kRectMask;
    if (dynamic_cast<const Canvas*>(c))
        kind |= kCanvas;
    known->emplace_back(type, kind);
    return kind;
}

RectTransform* UiKinds::RectOf(const GameObject* go) {
    // The flag was set by a dynamic cast to the same type, so the static cast holds.
    for (const auto& c : go->components())
        if (Of(c.get()) & kRectTransform)
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

}  // namespace engine
