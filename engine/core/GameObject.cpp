/*
 * Carries the non-template half of a game object, which owns its components and leaves creation
 * and activation changes to WorldInternal. AddComponent in the header builds a component, records
 * a behaviour's callbacks through RegisterBehaviour, then passes it to Attach, which stores it and
 * tells the world. Messages and lookups skip objects that are inactive in the hierarchy or being
 * destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/WorldInternal.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order of creation; the transform last.
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return WorldInternal::Get().CreateObject(std::move(name), parent);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* raw = component.get();
    // Owner and cloner must be in place before OnComponentAttached runs; the cloner is null for
    // types that cannot be copied.
    raw->m_gameObject = this;
    raw->m_cloner = cloner;
    m_components.push_back(std::move(component));
    WorldInternal::Get().OnComponentAttached(this, raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    Transform* parent = m_transform->parent();
    // A root has no parent to switch it off, so it counts as having an active one.
    WorldInternal::Get().OnActivationChanged(this, parent ? parent->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    WorldInternal::Get().OnActivationChanged(this, parentActive);
}

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    if (!m_activeInHierarchy || IsDestroying())
        return 0;
    int answered = 0;
    // A handler may add components; walk over a snapshot of the behaviours.
    std::vector<Behaviour*> behaviours;
    for (auto& c : m_components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            behaviours.push_back(b);
    // A behaviour added by a handler is not in the snapshot and misses this message.
    for (Behaviour* b : behaviours)
        if (b->HandleMessage(name, arg))
            ++answered;
    return answered;
}

// Scans linearly, scene by scene, and gives null when nothing matches.
GameObject* GameObject::Find(std::string_view name) {
    for (Scene* scene : WorldInternal::Get().loadedScenes())
        for (auto& go : scene->objects())
            if (go->activeInHierarchy() && !go->IsDestroying() && go->name() == name)
                return go.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* scene : WorldInternal::Get().loadedScenes())
        for (auto& go : scene->objects())
            if (go->activeInHierarchy() && !go->IsDestroying() && go->CompareTag(tag))
                return go.get();
    return nullptr;
}

namespace detail {
// A behaviour that declares only Update arrives here as false, true, false.
void RegisterBehaviour(Behaviour* b, bool fixedUpdate, bool update, bool lateUpdate) {
    b->m_hasFixedUpdate = fixedUpdate;
    b->m_hasUpdate = update;
    b->m_hasLateUpdate = lateUpdate;
}
}  // namespace detail

}  // namespace engine
