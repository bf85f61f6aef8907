#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Everything that is alive: the loaded scene, the process-lifetime scene, the
// behaviours in the order their callbacks run, and what waits for the end of
// the frame (destruction, scene loads). The main loop drives it.
class World {
public:
    static World& Get();

    Scene* activeScene() const { return m_active.get(); }
    Scene* persistentScene() const { return m_persistent.get(); }
    // Loaded scenes in search order: the active scene first.
    std::vector<Scene*> loadedScenes() const;

    // Frame passes, in the order the main loop calls them.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunStarts();
    void DispatchApplicationPause(bool paused);
    void DispatchApplicationFocus(bool focused);
    // End of frame: destroys what was destroyed, then replaces the scene if asked.
    void EndOfFrame();

    // Tears everything down (tests, shutdown): every object gets its OnDisable/OnDestroy.
    void Shutdown();

    // While a builder runs, Awake/OnEnable wait until the whole tree exists,
    // so builders can set fields before the behaviours wake up.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;
    };

    // Internal operations used by GameObject, Behaviour and friends.
    GameObject* CreateObject(std::string name, Transform* parent);
    void OnComponentAttached(GameObject* go, Component* c);
    void OnActivationChanged(GameObject* go, bool nowActive);
    void OnBehaviourEnabledChanged(Behaviour* b);
    void MarkForDestroy(Object* object);
    void MoveToPersistent(GameObject* root);
    void MoveTree(GameObject* root, Scene* to);
    // Cloning: an object with the original's name, tag, layer, flags and
    // transform, taking the slot the clone map prepared for it.
    GameObject* CloneObjectShell(const GameObject* original, Transform* parentCopy,
                                 const detail::CloneMap& map);
    bool CloneComponentInto(const Component& original, GameObject* copy);
    bool RequestLoad(const std::string& name);
    bool IsLoadPending() const { return !m_pendingLoad.empty(); }

    std::map<std::string, SceneManager::Builder>& sceneBuilders() { return m_builders; }
    Event<Scene*>& sceneLoaded() { return m_sceneLoaded; }

    size_t behaviourCount() const { return m_behaviours.size(); }

    // The object and everything below it, depth first, parents before children.
    static void CollectTree(GameObject* root, std::vector<GameObject*>& out);

    // A behaviour freed without passing through the end of the frame signs
    // itself out here (a backstop: the usual path is CompactLists).
    void ForgetBehaviour(Behaviour* b);

    ~World();

private:
    World();
    void ProcessDestroyQueue();
    void RunDestroyCallbacks(Behaviour* b);
    void Awaken(Behaviour* b);
    void WakeOrQueue(Behaviour* b);
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void FlushConstruction();
    void LoadNow(const std::string& name);
    void CompactLists();
    template <typename F>
    void RunPass(std::vector<Behaviour*>& list, F&& call);

    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<Behaviour*> m_behaviours;  // every live behaviour, creation order
    std::vector<Behaviour*> m_fixedList;
    std::vector<Behaviour*> m_updateList;
    std::vector<Behaviour*> m_lateList;
    std::vector<Behaviour*> m_startQueue;
    std::vector<Behaviour*> m_constructionQueue;
    std::vector<std::shared_ptr<detail::ObjectSlot>> m_destroyQueue;
    // Everything marked as part of a tree being destroyed this frame.
    std::vector<std::shared_ptr<detail::ObjectSlot>> m_marked;
    int m_constructionDepth = 0;
    std::string m_pendingLoad;
    std::map<std::string, SceneManager::Builder> m_builders;
    Event<Scene*> m_sceneLoaded;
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
