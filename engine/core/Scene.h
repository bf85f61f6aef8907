#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A loaded scene: it owns its game objects. There is at most one loaded game
// scene at a time, plus the process-lifetime scene that holds the objects
// kept across loads.
class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // Objects without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of the scene, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }
    size_t objectCount() const { return m_objects.size(); }

private:
    friend class World;
    friend class WorldInternal;
    std::string m_name;
    std::vector<std::unique_ptr<GameObject>> m_objects;
};

}  // namespace engine
