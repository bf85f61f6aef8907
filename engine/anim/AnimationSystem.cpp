/*
 * Holds the list of animated behaviours and advances them once a frame, in the order they were
 * added. The first use of the list also hooks Advance into the engine's frame.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Entry {
    Ref<Behaviour> owner;
    FrameAnimated* animated;
};

struct Lists {
    std::vector<Entry> entries;
    Lists() {
        Engine::AddFrameSystem([](float dt) { AnimationSystem::Advance(dt, Time::unscaledDeltaTime()); });
    }
};

Lists& L() {
    static Lists lists;
    return lists;
}

}  // namespace

void AnimationSystem::Add(Behaviour* owner, FrameAnimated* animated) {
    auto& e = L().entries;
    // One entry per owner: a second Add changes nothing and keeps the first place in the order.
    for (auto& entry : e)
        if (entry.owner.get() == owner)
            return;
    e.push_back({Ref<Behaviour>(owner), animated});
}

void AnimationSystem::Remove(Behaviour* owner) {
    auto& e = L().entries;
    // Also sweeps out entries whose owner is gone.
    e.erase(std::remove_if(e.begin(), e.end(),
                           [owner](const Entry& x) { return !x.owner || x.owner.get() == owner; }),
            e.end());
}

void AnimationSystem::Advance(float deltaTime, float unscaledDeltaTime) {
    // Over a copy: an event or a finished tween may enable or disable others.
    const auto entries = L().entries;
    for (const Entry& entry : entries) {
        Behaviour* b = entry.owner.get();
        // Checked at each turn, since an earlier entry may have disabled this one. The raw
        // animated pointer is used only after its owner is found alive.
        if (b && b->isActiveAndEnabled() && !b->IsDestroying())
            entry.animated->AdvanceFrame(deltaTime, unscaledDeltaTime);
    }
}

}  // namespace engine
