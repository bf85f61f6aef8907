/*
 * Plays named frame sequences from a sprite atlas on the object's SpriteRenderer. Each
 * AdvanceFrame call moves the clock, derives the frame index from it and hands over to Show, which
 * looks the frame up under the current skin. Skin and animation are kept as names and looked up
 * anew each time, so changing the skin leaves clock and queue untouched. An atlas must be set
 * first, or every request is refused.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void SkeletonAnimation::WarnOnce(const std::string& what) {
    // Compares with the latest message only, so a different warning in between lets this one be
    // logged again.
    if (what == m_lastWarning)
        return;
    m_lastWarning = what;
    Debug::LogWarning("\"{}\": {}", gameObject()->name(), what);
}

bool SkeletonAnimation::Knows(std::string_view skin, std::string_view animation) const {
    return m_atlas && m_atlas->GetAnimation(skin, animation) != nullptr;
}

bool SkeletonAnimation::SetSkin(std::string_view skin) {
    if (!m_atlas || m_atlas->animations().find(std::string(skin)) == m_atlas->animations().end()) {
        WarnOnce("no skin \"" + std::string(skin) + "\"; keeping \"" + m_skin + "\"");
        return false;
    }
    m_skin = std::string(skin);
    Show();
    return true;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    if (track != 0) {
        WarnOnce("only track 0 plays");
        return false;
    }
    if (!Knows(m_skin, name)) {
        WarnOnce("skin \"" + m_skin + "\" has no animation \"" + std::string(name) + "\"; keeping \"" +
                 m_current.name + "\"");
        return false;
    }
    // Reached only after the checks, so a refused call leaves the queue and the clock as they
    // were.
    m_queue.clear();
    m_current = {std::string(name), loop, 0.f};
    m_time = 0.f;
    m_frame = 0;
    Show();
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (track != 0) {
        WarnOnce("only track 0 plays");
        return false;
    }
    // Checked against the skin set now, not the one in use when the entry's turn comes.
    if (!Knows(m_skin, name)) {
        WarnOnce("skin \"" + m_skin + "\" has no animation \"" + std::string(name) + "\"");
        return false;
    }
    if (m_current.name.empty())
        return SetAnimation(0, name, loop);
    // The queue moves on only behind a non-looping animation; behind a loop, entries stay until
    // SetAnimation clears them.
    m_queue.push_back({std::string(name), loop, delay});
    return true;
}

bool SkeletonAnimation::IsComplete() const {
    const auto* anim = m_atlas ? m_atlas->GetAnimation(m_skin, m_current.name) : nullptr;
    if (!anim || m_current.loop)
        return false;
    // The last frame must have had its full time: 8 frames at 10 fps reach it at 0.7 s and
    // complete at 0.8 s.
    return m_time * anim->fps >= static_cast<float>(anim->frames.size());
}

void SkeletonAnimation::SetSortingOrder(int order) {
    if (auto* r = GetComponent<SpriteRenderer>())
        r->SetSortingOrder(order);
}

int SkeletonAnimation::sortingOrder() const {
    auto* r = GetComponent<SpriteRenderer>();
    return r ? r->sortingOrder() : 0;
}

void SkeletonAnimation::Show() {
    auto* renderer = GetComponent<SpriteRenderer>();
    const auto* anim = m_atlas ? m_atlas->GetAnimation(m_skin, m_current.name) : nullptr;
    if (!renderer || !anim || anim->frames.empty())
        return;
    const int count = static_cast<int>(anim->frames.size());
    // A new skin may have fewer frames for the same animation: index 7 of 5 frames shows 4.
    const int frame = m_frame < count ? m_frame : count - 1;
    renderer->SetSprite(m_atlas->GetSprite(anim->frames[static_cast<size_t>(frame)]));
    // The overlay shares the frame's index, so a non-empty one needs as many entries; null removes
    // the previous overlay.
    renderer->SetOverlay(
        anim->overlay.empty() ? nullptr : m_atlas->GetSprite(anim->overlay[static_cast<size_t>(frame)]));
}

void SkeletonAnimation::AdvanceFrame(float dt, float) {
    const auto* anim = m_atlas ? m_atlas->GetAnimation(m_skin, m_current.name) : nullptr;
    if (!anim || anim->frames.empty() || anim->fps <= 0.f)
        return;
    m_time += dt * timeScale;
    const int count = static_cast<int>(anim->frames.size());
    const float length = static_cast<float>(count) / anim->fps;
    if (m_current.loop) {
        // With 4 frames at 8 fps, 1.3 s wraps to 0.3 s, frame 2. The modulo catches rounding up to
        // `count`.
        m_frame = static_cast<int>(std::floor(std::fmod(m_time, length) * anim->fps)) % count;
    } else {
        m_frame = std::min(count - 1, static_cast<int>(std::floor(m_time * anim->fps)));
        // A queued animation follows once this one has run its length (and its delay).
        if (!m_queue.empty() && m_time >= length + m_queue.front().delay) {
            Entry next = m_queue.front();
            m_queue.pop_front();
            // Overshoot counts towards the next animation: length 0.8, delay 0.5 and time 1.35
            // start it at 0.05 s.
            const float carried = m_time - length - next.delay;
            m_current = {next.name, next.loop, 0.f};
            m_time = carried > 0.f ? carried : 0.f;
            m_frame = 0;
        }
    }
    Show();
}

}  // namespace engine
