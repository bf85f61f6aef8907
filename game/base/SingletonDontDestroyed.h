#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/base/TypeName.h"

// A manager that lives for the whole process: made on first access (or found
// in the loaded scene) and kept across every scene load.
template <typename T>
class SingletonDontDestroyed : public engine::Behaviour {
public:
    static T* Instance() {
        T* instance = singleton.get();
        if (!instance) {
            instance = engine::FindObjectOfType<T>();
            if (!instance)
                instance = engine::GameObject::Create(TypeName<T>())->template AddComponent<T>();
            singleton = instance;
        }
        // Checked on every access, as a found instance may still sit in its
        // scene; once kept, its objects (and any made under it) stay kept.
        if (instance->gameObject()->scene() != engine::World::Get().persistentScene())
            engine::DontDestroyOnLoad(instance->gameObject());
        return instance;
    }
    static bool HasInstance() { return static_cast<bool>(singleton); }

protected:
    static inline engine::Ref<T> singleton;
};
