#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class SpriteAtlas;
class SpriteRenderer;

// Skins and animations by name, as the boxes use them: a skin is a set of
// frames in an atlas, an animation a sequence of those frames. It drives the
// SpriteRenderer on its object. Only track 0 exists. An unknown skin or
// animation is logged once and the last valid one stays.
class SkeletonAnimation : public Behaviour, public FrameAnimated {
public:
    // The atlas whose animation sets are the skins.
    void SetAtlas(std::shared_ptr<const SpriteAtlas> atlas) { m_atlas = std::move(atlas); }
    const std::shared_ptr<const SpriteAtlas>& atlas() const { return m_atlas; }

    // Keeps the current animation and its frame, drawn with the new skin.
    bool SetSkin(std::string_view skin);
    const std::string& skin() const { return m_skin; }

    // Starts the animation at once on track 0, dropping anything queued.
    bool SetAnimation(int track, std::string_view name, bool loop);
    // Plays the animation after the current one ends (after `delay` more
    // seconds); with nothing playing it starts at once.
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.f);
    const std::string& animationName() const { return m_current.name; }
    bool loop() const { return m_current.loop; }
    // Whether a non-looping animation has shown its last frame.
    bool IsComplete() const;
    int frameIndex() const { return m_frame; }

    void SetSortingOrder(int order);
    int sortingOrder() const;
    // Seconds of animation per second of game time.
    float timeScale = 1.f;

    void OnEnable() override { AnimationSystem::Add(this, this); }
    void OnDisable() override { AnimationSystem::Remove(this); }
    void AdvanceFrame(float dt, float unscaledDt) override;

private:
    struct Entry {
        std::string name;
        bool loop = false;
        float delay = 0.f;
    };
    bool Knows(std::string_view skin, std::string_view animation) const;
    void Show();
    void WarnOnce(const std::string& what);

    std::shared_ptr<const SpriteAtlas> m_atlas;
    std::string m_skin;
    Entry m_current;
    std::deque<Entry> m_queue;
    float m_time = 0.f;
    int m_frame = 0;
    std::string m_lastWarning;
};

}  // namespace engine
