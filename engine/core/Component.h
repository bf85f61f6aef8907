#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Anything attached to a game object. Components are created only through
// GameObject::AddComponent and belong to their object for life.
class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

protected:
    Component() = default;
    Component(const Component& other) : Object(other) {}

private:
    friend class GameObject;
    friend class World;
    friend class WorldInternal;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    GameObject* m_gameObject = nullptr;
    Cloner m_cloner = nullptr;
};

}  // namespace engine
