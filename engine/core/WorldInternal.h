#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

// Only the engine includes this header.

namespace engine {

// The world as the engine drives it: the behaviours in the order their
// callbacks run, and what waits for the end of the frame (destruction, scene
// loads). The main loop, GameObject, Behaviour, the prefab and scene managers
// call these; game code sees only World.
class WorldInternal final : public World {
public:
    static WorldInternal& Get();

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

    // A behaviour freed without passing through the end of the frame signs
    // itself out here (a backstop: the usual path is CompactLists).
    void ForgetBehaviour(Behaviour* b);

    ~WorldInternal();

private:
    friend class World;
    WorldInternal();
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

}  // namespace engine
