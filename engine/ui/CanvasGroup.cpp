#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
const GameObject* ParentObject(const GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
    float a = 1.f;
    for (; go; go = ParentObject(go))
        for (auto* g : go->GetComponents<CanvasGroup>())
            if (g->enabled())
                a *= g->m_alpha;
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
    for (; go; go = ParentObject(go))
        for (auto* g : go->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->m_interactable)
                return false;
    return true;
}

}  // namespace engine
