/*
 * Keeps a process-wide table from path text to builder functions, and makes object trees either by
 * running a builder or by copying an existing tree. The copy makes two passes over the list
 * CollectTree fills: the first gives each object and component a new slot, the second creates the
 * copies while that slot map is published through SetCurrentCloneMap. Both ways hold a
 * ConstructionScope and attach the root to a given parent only once the tree is built.
 */
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/WorldInternal.h"

namespace engine {

namespace {
// The transparent std::less<> lets find take a string_view without building a std::string. As a
// function-local static, the table exists by the first Register, even one made during static
// initialisation.
std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}

}  // namespace

void Prefabs::Register(const std::string& path, Builder builder) {
    // Registering a path a second time replaces its builder.
    Registry()[path] = std::move(builder);
}

bool Prefabs::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

std::vector<std::string> Prefabs::Paths() {
    std::vector<std::string> out;
    for (auto& [path, builder] : Registry())
        out.push_back(path);
    return out;
}

void Prefabs::Clear() {
    Registry().clear();
}

GameObject* Prefabs::Instantiate(std::string_view path, Transform* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Debug::LogError("no prefab at \"{}\"", path);
        return nullptr;
    }
    WorldInternal::ConstructionScope scope;
    GameObject* root = it->second();
    if (root && parent)
        root->transform()->SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original)
        return nullptr;
    WorldInternal& world = WorldInternal::Get();
    // Read only: the original is not changed by copying it.
    std::vector<GameObject*> tree;
    World::CollectTree(const_cast<GameObject*>(original), tree);

    // Every object and component of the copy gets its slot up front, so that
    // references between them can be pointed into the copy while copying.
    detail::CloneMap map;
    for (const GameObject* go : tree) {
        map.emplace(go->slot().get(), std::make_shared<detail::ObjectSlot>());
        for (auto& c : go->components())
            map.emplace(c->slot().get(), std::make_shared<detail::ObjectSlot>());
    }

    WorldInternal::ConstructionScope scope;
    detail::SetCurrentCloneMap(&map);
    std::map<const GameObject*, GameObject*> copies;
    GameObject* rootCopy = nullptr;
    for (const GameObject* go : tree) {
        Transform* parentCopy = nullptr;
        // Needs each parent earlier in the list than its children; otherwise at() throws
        // std::out_of_range.
        if (go != original)
            parentCopy = copies.at(go->transform()->parent()->gameObject())->transform();
        GameObject* copy = world.CloneObjectShell(go, parentCopy, map);
        copies[go] = copy;
        if (!rootCopy)
            rootCopy = copy;
        for (auto& c : go->components()) {
            if (c.get() == go->transform())
                continue;
            if (!world.CloneComponentInto(*c, copy)) {
                Debug::LogWarning("\"{}\": a component cannot be copied and was left out of the copy",
                                  go->name());
            }
        }
    }
    // The map is a local, so the published pointer has to be cleared before it goes out of scope.
    detail::SetCurrentCloneMap(nullptr);

    if (parent) {
        rootCopy->transform()->SetParent(parent, worldPositionStays);
    } else if (const Transform* from = original->transform(); from->parent()) {
        // A copy of a child made at the top keeps the place it had in the world.
        Transform* to = rootCopy->transform();
        // Without a parent, local values are world values: a child at local x 2 under an
        // unrotated, unscaled parent at x 10 gets local x 12.
        to->SetLocalPosition(from->position());
        to->SetLocalRotation(from->rotation());
        to->SetLocalScale(from->lossyScale());
    }
    return rootCopy;
}

void DontDestroyOnLoad(GameObject* object) {
    if (object)
        WorldInternal::Get().MoveToPersistent(object);
}

}  // namespace engine
