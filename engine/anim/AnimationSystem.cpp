#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Lists {
    std::vector<Ref<Animation>> animations;
    std::vector<Ref<Tweener>> tweeners;
    Lists() {
        Engine::AddFrameSystem([](float dt) { AnimationSystem::Advance(dt, Time::unscaledDeltaTime()); });
    }
};

Lists& L() {
    static Lists lists;
    return lists;
}

template <typename T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

template <typename T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
               list.end());
}

}  // namespace

void AnimationSystem::Add(Animation* a) { AddOnce(L().animations, a); }
void AnimationSystem::Remove(Animation* a) { RemoveFrom(L().animations, a); }
void AnimationSystem::Add(Tweener* t) { AddOnce(L().tweeners, t); }
void AnimationSystem::Remove(Tweener* t) { RemoveFrom(L().tweeners, t); }

void AnimationSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    // Over copies: an event or a finished tween may enable or disable others.
    const auto animations = L().animations;
    for (const auto& ref : animations)
        if (Animation* a = ref.get(); a && a->isActiveAndEnabled() && !a->IsDestroying()) a->Advance(deltaTime);
    const auto tweeners = L().tweeners;
    for (const auto& ref : tweeners)
        if (Tweener* t = ref.get(); t && t->isActiveAndEnabled() && !t->IsDestroying())
            t->Advance(t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
}

}  // namespace engine
