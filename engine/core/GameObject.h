#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

// A thing in a scene: a name, a tag, a layer, an active flag, a transform and
// the components that give it behaviour.
class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under the parent, in the parent's scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activation runs Awake/OnEnable below this object; deactivation runs
    // OnDisable and stops the routines of its behaviours.
    void SetActive(bool active);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : m_transform->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go;
             go = go->m_transform->parent() ? go->m_transform->parent()->gameObject() : nullptr)
            if (T* t = go->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls the operation of that name on every behaviour of this object that
    // exposes it (see Behaviour::ExposeMessage); returns how many answered.
    // Inactive objects receive nothing.
    int SendMessage(std::string_view name, const MessageArg& arg = {});

    // The first active object of that name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

private:
    friend class World;
    friend class WorldInternal;
    friend class Transform;
    explicit GameObject(std::string name);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (Transform* child : m_transform->children())
            child->gameObject()->template CollectInChildren<T>(out, includeInactive);
    }

    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner);

    void UpdateActiveInHierarchy(bool parentActive);

    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
};

namespace detail {
template <typename T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
}
void RegisterBehaviour(Behaviour* b, bool fixedUpdate, bool update, bool lateUpdate);

// Only behaviours that declare a callback are put on that callback's list, so
// a thousand objects without an Update cost nothing per frame. A callback
// declared private in a subclass cannot be inspected and counts as declared.
#define SKYHOP_DECLARES_CALLBACK(Name)                                                   \
    template <typename T>                                                                \
    constexpr bool Declares##Name() {                                                    \
        if constexpr (requires { &T::Name; })                                            \
            return !std::is_same_v<decltype(&T::Name), void (::engine::Behaviour::*)()>; \
        else                                                                             \
            return true;                                                                 \
    }
SKYHOP_DECLARES_CALLBACK(FixedUpdate)
SKYHOP_DECLARES_CALLBACK(Update)
SKYHOP_DECLARES_CALLBACK(LateUpdate)
#undef SKYHOP_DECLARES_CALLBACK
}  // namespace detail

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    static_assert(!std::is_same_v<T, Transform>, "a game object has exactly one Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = &detail::CloneAs<T>;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        detail::RegisterBehaviour(raw, detail::DeclaresFixedUpdate<T>(), detail::DeclaresUpdate<T>(),
                                  detail::DeclaresLateUpdate<T>());
    }
    Attach(std::move(owned), cloner);
    return raw;
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

}  // namespace engine
