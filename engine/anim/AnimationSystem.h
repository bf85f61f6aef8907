#pragma once

namespace engine {

class Animation;
class Tweener;

// Step 4 of the frame: advances every enabled Animation and Tweener, in the
// order they were enabled. Components sign in and out from OnEnable/OnDisable.
class AnimationSystem {
public:
    static void Add(Animation* animation);
    static void Remove(Animation* animation);
    static void Add(Tweener* tweener);
    static void Remove(Tweener* tweener);
    // Runs one step by hand (the frame loop calls it with the frame's times).
    static void Advance(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
