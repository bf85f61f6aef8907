/*
 * Filters a scene's objects down to the parentless ones, as non-owning pointers in stored order.
 */
#include "engine/core/Scene.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : m_objects)
        if (!go->transform()->parent())
            roots.push_back(go.get());
    return roots;
}

}  // namespace engine
