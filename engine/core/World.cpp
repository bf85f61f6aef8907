#include <algorithm>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldInternal.h"

namespace engine {

void World::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children())
        CollectTree(child->gameObject(), out);
}

namespace {

std::vector<Behaviour*> BehavioursOf(const GameObject* go) {
    std::vector<Behaviour*> out;
    for (auto& c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            out.push_back(b);
    return out;
}

}  // namespace

WorldInternal& WorldInternal::Get() {
    static WorldInternal world;
    return world;
}

World& World::Get() {
    return WorldInternal::Get();
}

Scene* World::activeScene() const {
    return static_cast<const WorldInternal*>(this)->m_active.get();
}

Scene* World::persistentScene() const {
    return static_cast<const WorldInternal*>(this)->m_persistent.get();
}

std::vector<Scene*> World::loadedScenes() const {
    const auto* w = static_cast<const WorldInternal*>(this);
    return {w->m_active.get(), w->m_persistent.get()};
}

size_t World::behaviourCount() const {
    return static_cast<const WorldInternal*>(this)->m_behaviours.size();
}

WorldInternal::WorldInternal()
    : m_active(std::make_unique<Scene>("")), m_persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

WorldInternal::~WorldInternal() {
    // At process exit the routine scheduler may already be gone: the objects
    // are freed without signing out of anything.
    for (Behaviour* b : m_behaviours) {
        b->m_registered = false;
        b->m_hasRoutines = false;
    }
    m_behaviours.clear();
    m_active.reset();
    m_persistent.reset();
}

WorldInternal::ConstructionScope::ConstructionScope() {
    ++WorldInternal::Get().m_constructionDepth;
}

WorldInternal::ConstructionScope::~ConstructionScope() {
    WorldInternal& w = WorldInternal::Get();
    if (--w.m_constructionDepth == 0)
        w.FlushConstruction();
}

GameObject* WorldInternal::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : m_active.get();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->m_scene = scene;
    auto transform = std::make_unique<Transform>();
    transform->m_gameObject = go;
    go->m_transform = transform.get();
    go->m_components.push_back(std::move(transform));
    scene->m_objects.push_back(std::move(owned));
    if (parent)
        go->m_transform->SetParent(parent, false);
    return go;
}

void WorldInternal::OnComponentAttached(GameObject* go, Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b)
        return;
    m_behaviours.push_back(b);
    if (b->m_hasFixedUpdate)
        m_fixedList.push_back(b);
    if (b->m_hasUpdate)
        m_updateList.push_back(b);
    if (b->m_hasLateUpdate)
        m_lateList.push_back(b);
    b->m_registered = true;
    if (go->IsDestroying()) {
        b->m_destroying = true;  // added while its object is going: it goes too, unwoken
        return;
    }
    if (!go->activeInHierarchy())
        return;
    WakeOrQueue(b);
}

void WorldInternal::WakeOrQueue(Behaviour* b) {
    // Inside a builder the whole tree is woken together once it exists.
    if (m_constructionDepth > 0) {
        m_constructionQueue.push_back(b);
        return;
    }
    Awaken(b);
    Enable(b);
}

void WorldInternal::Awaken(Behaviour* b) {
    if (b->m_awoken || b->IsDestroying())
        return;
    b->m_awoken = true;
    b->Awake();
}

void WorldInternal::Enable(Behaviour* b) {
    if (b->m_enableCalled || !b->m_enabled || b->IsDestroying())
        return;
    if (!b->gameObject()->activeInHierarchy())
        return;
    b->m_enableCalled = true;
    b->OnEnable();
    if (!b->m_started && !b->m_startQueued) {
        b->m_startQueued = true;
        m_startQueue.push_back(b);
    }
}

void WorldInternal::Disable(Behaviour* b) {
    if (!b->m_enableCalled)
        return;
    b->m_enableCalled = false;
    b->OnDisable();
}

void WorldInternal::FlushConstruction() {
    // Awake and OnEnable of a freshly built tree run once the whole tree exists.
    while (!m_constructionQueue.empty()) {
        std::vector<Behaviour*> queue;
        queue.swap(m_constructionQueue);
        for (Behaviour* b : queue) {
            if (b->IsDestroying() || !b->gameObject()->activeInHierarchy())
                continue;
            Awaken(b);
            Enable(b);
        }
    }
}

void WorldInternal::OnActivationChanged(GameObject* go, bool parentActive) {
    const bool nowActive = parentActive && go->m_activeSelf;
    if (nowActive == go->m_activeInHierarchy)
        return;
    go->m_activeInHierarchy = nowActive;
    for (Behaviour* b : BehavioursOf(go)) {
        if (nowActive) {
            if (!go->m_activeInHierarchy)
                break;  // a callback deactivated it again
            WakeOrQueue(b);
        } else {
            if (go->m_activeInHierarchy)
                break;  // a callback activated it again
            Disable(b);
            RoutineScheduler::StopAll(b);
        }
    }
    // Children follow the state the object has now, which callbacks may have changed.
    const std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children)
        OnActivationChanged(child->gameObject(), go->m_activeInHierarchy);
}

void WorldInternal::OnBehaviourEnabledChanged(Behaviour* b) {
    if (!b->gameObject()->activeInHierarchy() || b->IsDestroying())
        return;
    if (b->m_enabled) {
        WakeOrQueue(b);
    } else {
        Disable(b);
    }
}

void WorldInternal::RunStarts() {
    while (!m_startQueue.empty()) {
        std::vector<Behaviour*> queue;
        queue.swap(m_startQueue);
        for (Behaviour* b : queue) {
            b->m_startQueued = false;
            // Disabled before its Start: it starts when it is next enabled.
            if (b->m_started || b->IsDestroying() || !b->m_enableCalled)
                continue;
            b->m_started = true;
            b->Start();
        }
    }
}

template <typename F>
void WorldInternal::RunPass(std::vector<Behaviour*>& list, F&& call) {
    // Behaviours added during the pass wait for the next one; destroyed ones
    // stay allocated until the end of the frame, so the snapshot is safe.
    const std::vector<Behaviour*> snapshot = list;
    for (Behaviour* b : snapshot) {
        if (!b->m_started || !b->m_enableCalled || b->IsDestroying())
            continue;
        call(b);
    }
}

void WorldInternal::RunFixedUpdate() {
    RunStarts();
    RunPass(m_fixedList, [](Behaviour* b) { b->FixedUpdate(); });
}

void WorldInternal::RunUpdate() {
    RunStarts();
    RunPass(m_updateList, [](Behaviour* b) { b->Update(); });
}

void WorldInternal::RunLateUpdate() {
    RunPass(m_lateList, [](Behaviour* b) { b->LateUpdate(); });
}

void WorldInternal::DispatchApplicationPause(bool paused) {
    const std::vector<Behaviour*> snapshot = m_behaviours;
    for (Behaviour* b : snapshot)
        if (b->m_enableCalled && !b->IsDestroying())
            b->OnApplicationPause(paused);
}

void WorldInternal::DispatchApplicationFocus(bool focused) {
    const std::vector<Behaviour*> snapshot = m_behaviours;
    for (Behaviour* b : snapshot)
        if (b->m_enableCalled && !b->IsDestroying())
            b->OnApplicationFocus(focused);
}

void WorldInternal::MarkForDestroy(Object* object) {
    if (!object || object->m_destroying)
        return;
    if (!ENGINE_CHECK_MSG(!dynamic_cast<Transform*>(object),
                          "a Transform cannot be destroyed; destroy its game object instead"))
        return;
    // The whole tree reads as destroying at once, so nothing in it is found
    // or updated for the rest of the frame. Whether it really goes is decided
    // at the end of the frame from the tree as it is then.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        for (GameObject* g : tree) {
            g->m_destroying = true;
            for (auto& c : g->m_components)
                c->m_destroying = true;
            m_marked.push_back(g->slot());
        }
    } else {
        object->m_destroying = true;
    }
    m_destroyQueue.push_back(object->slot());
}

void WorldInternal::RunDestroyCallbacks(Behaviour* b) {
    Disable(b);
    RoutineScheduler::StopAll(b);
    if (b->m_awoken)
        b->OnDestroy();
}

void WorldInternal::ProcessDestroyQueue() {
    if (m_destroyQueue.empty())
        return;
    std::vector<GameObject*> roots;
    std::vector<Component*> components;
    std::unordered_set<const Object*> called;  // objects and behaviours whose callbacks ran
    std::unordered_set<GameObject*> dying;
    auto takeQueue = [&] {
        std::vector<std::shared_ptr<detail::ObjectSlot>> batch;
        batch.swap(m_destroyQueue);
        for (auto& slot : batch) {
            Object* object = slot->object;
            if (auto* go = dynamic_cast<GameObject*>(object))
                roots.push_back(go);
            else if (auto* c = dynamic_cast<Component*>(object))
                components.push_back(c);
        }
    };
    takeQueue();

    // Callbacks may destroy more, create objects, or move objects into or out
    // of a dying tree; go round until nothing changes. An OnDestroy that keeps
    // making and destroying objects is cut off rather than looping for ever.
    constexpr int kMaxPasses = 64;
    for (int pass = 0;; ++pass) {
        bool changed = false;
        // The dying trees as they are at the start of this pass; whatever the
        // callbacks change is seen by the next pass.
        std::vector<GameObject*> trees;
        for (GameObject* root : roots)
            CollectTree(root, trees);
        dying.clear();
        dying.insert(trees.begin(), trees.end());
        // Every object in a dying tree gets its callbacks once.
        for (GameObject* g : trees) {
            if (!called.insert(g).second)
                continue;
            changed = true;
            g->m_destroying = true;
            for (auto& c : g->m_components)
                c->m_destroying = true;
            for (Behaviour* b : BehavioursOf(g))
                if (called.insert(b).second)
                    RunDestroyCallbacks(b);
        }
        for (Component* c : std::vector<Component*>(components)) {
            if (dying.count(c->gameObject()) || !called.insert(c).second)
                continue;
            changed = true;
            c->m_destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(c))
                RunDestroyCallbacks(b);
        }
        // An object whose callbacks ran dies even if a callback moved it out of its tree.
        for (const Object* o : called)
            if (auto* g = dynamic_cast<GameObject*>(const_cast<Object*>(o)); g && !dying.count(g)) {
                roots.push_back(g);
                changed = true;
            }
        if (!m_destroyQueue.empty()) {
            takeQueue();
            changed = true;
        }
        if (!changed)
            break;
        if (pass == kMaxPasses) {
            Debug::LogError("destruction keeps making more to destroy; the rest goes without callbacks");
            break;
        }
    }
    // Objects marked with a tree they have since left live on.
    for (auto& slot : m_marked) {
        auto* g = dynamic_cast<GameObject*>(slot->object);
        if (!g || dying.count(g))
            continue;
        g->m_destroying = false;
        for (auto& c : g->m_components)
            if (!called.count(c.get()))
                c->m_destroying = false;
    }
    m_marked.clear();

    CompactLists();
    for (Component* c : components) {
        GameObject* go = c->gameObject();
        if (dying.count(go))
            continue;
        auto& list = go->m_components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                   list.end());
    }
    if (dying.empty())
        return;
    // The hierarchy is cut first, so no destructor can reach a parent or
    // child freed before it; then the objects go, newest first.
    for (GameObject* g : dying) {
        Transform* t = g->transform();
        if (t->m_parent && !dying.count(t->m_parent->gameObject()))
            t->DetachFromParent();
        t->m_parent = nullptr;
        t->m_children.clear();
    }
    for (Scene* scene : loadedScenes()) {
        auto& objs = scene->m_objects;
        std::vector<std::unique_ptr<GameObject>> doomed;
        auto keep =
            std::stable_partition(objs.begin(), objs.end(), [&](auto& p) { return !dying.count(p.get()); });
        for (auto it = keep; it != objs.end(); ++it)
            doomed.push_back(std::move(*it));
        objs.erase(keep, objs.end());
        while (!doomed.empty())
            doomed.pop_back();
    }
}

void WorldInternal::EndOfFrame() {
    ProcessDestroyQueue();
    if (!m_pendingLoad.empty()) {
        std::string name;
        name.swap(m_pendingLoad);
        LoadNow(name);
    }
}

void WorldInternal::CompactLists() {
    auto dead = [](Behaviour* b) { return b->IsDestroying(); };
    for (Behaviour* b : m_behaviours)
        if (dead(b))
            b->m_registered = false;
    for (auto* list :
         {&m_behaviours, &m_fixedList, &m_updateList, &m_lateList, &m_startQueue, &m_constructionQueue})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
}

void WorldInternal::ForgetBehaviour(Behaviour* b) {
    for (auto* list :
         {&m_behaviours, &m_fixedList, &m_updateList, &m_lateList, &m_startQueue, &m_constructionQueue})
        list->erase(std::remove(list->begin(), list->end(), b), list->end());
    b->m_registered = false;
}

bool WorldInternal::RequestLoad(const std::string& name) {
    if (!m_builders.count(name)) {
        Debug::LogError("scene \"{}\" is not registered; staying in \"{}\"", name, m_active->name());
        return false;
    }
    m_pendingLoad = name;
    return true;
}

void WorldInternal::LoadNow(const std::string& name) {
    // The old scene is emptied completely, including whatever its objects
    // make while they are torn down. A load asked for meanwhile waits for the
    // next end of frame instead of running inside this one.
    for (int pass = 0; pass < 16 && !m_active->m_objects.empty(); ++pass) {
        for (GameObject* root : m_active->GetRootGameObjects())
            MarkForDestroy(root);
        ProcessDestroyQueue();
    }
    m_active = std::make_unique<Scene>(name);
    {
        ConstructionScope scope;
        m_builders[name](*m_active);
    }
    m_sceneLoaded.Invoke(m_active.get());
}

void WorldInternal::MoveTree(GameObject* root, Scene* to) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        Scene* from = go->m_scene;
        if (from == to)
            continue;
        auto& objs = from->m_objects;
        auto it = std::find_if(objs.begin(), objs.end(), [go](auto& p) { return p.get() == go; });
        if (it == objs.end())
            continue;
        to->m_objects.push_back(std::move(*it));
        objs.erase(it);
        go->m_scene = to;
    }
}

GameObject* WorldInternal::CloneObjectShell(const GameObject* original, Transform* parentCopy,
                                            const detail::CloneMap& map) {
    GameObject* copy = CreateObject(original->name(), parentCopy);
    auto adopt = [&map](Object* object, const Object* from) {
        auto it = map.find(from->slot().get());
        if (it == map.end())
            return;
        object->m_slot->object = nullptr;
        object->m_slot = it->second;
        object->m_slot->object = object;
    };
    adopt(copy, original);
    adopt(copy->m_transform, original->transform());
    copy->m_tag = original->m_tag;
    copy->m_layer = original->m_layer;
    copy->m_activeSelf = original->m_activeSelf;
    copy->m_activeInHierarchy =
        original->m_activeSelf && (!parentCopy || parentCopy->gameObject()->activeInHierarchy());
    const Transform* t = original->transform();
    copy->m_transform->m_localPosition = t->m_localPosition;
    copy->m_transform->m_localRotation = t->m_localRotation;
    copy->m_transform->m_eulerHint = t->m_eulerHint;
    copy->m_transform->m_hasEulerHint = t->m_hasEulerHint;
    copy->m_transform->m_localScale = t->m_localScale;
    copy->m_transform->MarkDirty();
    return copy;
}

bool WorldInternal::CloneComponentInto(const Component& original, GameObject* copy) {
    if (!original.m_cloner)
        return false;
    std::unique_ptr<Component> c = original.m_cloner(original);
    copy->Attach(std::move(c), original.m_cloner);
    return true;
}

void WorldInternal::MoveToPersistent(GameObject* object) {
    MoveTree(object->transform()->root()->gameObject(), m_persistent.get());
}

void WorldInternal::Shutdown() {
    m_pendingLoad.clear();
    for (int pass = 0; pass < 16 && (!m_active->m_objects.empty() || !m_persistent->m_objects.empty());
         ++pass) {
        for (Scene* scene : loadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                MarkForDestroy(root);
        ProcessDestroyQueue();
    }
    m_pendingLoad.clear();
    m_active = std::make_unique<Scene>("");
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    m_behaviours.clear();
    m_fixedList.clear();
    m_updateList.clear();
    m_lateList.clear();
    m_startQueue.clear();
    m_constructionQueue.clear();
    m_destroyQueue.clear();
    m_marked.clear();
    RoutineScheduler::Reset();
}

}  // namespace engine
