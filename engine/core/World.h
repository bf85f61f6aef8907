#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

namespace engine {

// Everything that is alive: the loaded scene, the process-lifetime scene and
// the behaviours in them. What game code may ask of it; the engine's own
// operations on it (frame passes, construction, destruction, scene loads)
// are in engine/core/WorldInternal.h, which only the engine includes.
class World {
public:
    static World& Get();

    Scene* activeScene() const;
    Scene* persistentScene() const;
    // Loaded scenes in search order: the active scene first.
    std::vector<Scene*> loadedScenes() const;

    size_t behaviourCount() const;

    // The object and everything below it, depth first, parents before children.
    static void CollectTree(GameObject* root, std::vector<GameObject*>& out);

protected:
    World() = default;
    ~World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// The first active, enabled component of type T in the loaded scenes.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : World::Get().loadedScenes()) {
        for (auto& go : scene->objects()) {
            if (go->IsDestroying())
                continue;
            if (!includeInactive && !go->activeInHierarchy())
                continue;
            for (auto& c : go->components()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    if constexpr (std::is_base_of_v<Behaviour, T>) {
                        if (!includeInactive && !t->enabled())
                            continue;
                    }
                    return t;
                }
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : World::Get().loadedScenes()) {
        for (auto& go : scene->objects()) {
            if (go->IsDestroying())
                continue;
            if (!includeInactive && !go->activeInHierarchy())
                continue;
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
