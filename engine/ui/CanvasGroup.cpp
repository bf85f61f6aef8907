#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiKinds.h"

namespace engine {

namespace {
const GameObject* ParentObject(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Calls f with every enabled group on the object and on each one above it.
// Buttons ask this every frame, so it walks the components in place instead
// of collecting them.
template <typename F>
void ForEachGroupAbove(const GameObject* go, F&& f) {
    for (; go; go = ParentObject(go))
        for (const auto& c : go->components())
            if (UiKinds::Of(c.get()) & UiKinds::kCanvasGroup) {
                const auto* g = static_cast<const CanvasGroup*>(c.get());
                if (g->enabled() && !f(*g))
                    return;
            }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1.f;
    ForEachGroupAbove(go, [&a](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    bool interactable = true;
    ForEachGroupAbove(go, [&interactable](const CanvasGroup& g) {
        interactable = g.interactable();
        return interactable;
    });
    return interactable;
}

}  // namespace engine
