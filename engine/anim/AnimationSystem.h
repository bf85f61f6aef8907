#pragma once

namespace engine {

class Behaviour;

// Something that moves on by the frame's time in step 4 (after Update):
// clips, tweens, skins, particles.
class FrameAnimated {
public:
    virtual ~FrameAnimated() = default;
    virtual void AdvanceFrame(float deltaTime, float unscaledDeltaTime) = 0;
};

// Step 4 of the frame: advances every enabled animated behaviour, in the
// order they signed in. Components sign in from OnEnable and out from OnDisable.
class AnimationSystem {
public:
    static void Add(Behaviour* owner, FrameAnimated* animated);
    static void Remove(Behaviour* owner);
    // Runs one step by hand (the frame loop calls it with the frame's times).
    static void Advance(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
