#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/base/TypeName.h"

// A manager that lives as long as its scene. The first access finds the one
// placed in the loaded scene, or makes an empty object named after the type.
// After the scene is gone the slot reads empty and the next access finds or
// makes a new one in the new scene.
template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* existing = singleton.get())
            return existing;
        T* found = engine::FindObjectOfType<T>();
        if (!found)
            found = engine::GameObject::Create(TypeName<T>())->template AddComponent<T>();
        singleton = found;
        return found;
    }
    // Whether an instance exists right now, without making one.
    static bool HasInstance() { return static_cast<bool>(singleton); }

protected:
    static inline engine::Ref<T> singleton;
};
