#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class BoxItem;
class InGameMgr;

// Keeps only the boxes near the play camera's view switched on. A tall stack
// is thousands of boxes, each with its animation, its picture and three
// colliders; the ones far below the screen would still be animated, walked
// for drawing and carried by the physics every frame. The boxes stand in
// floor order in the run's list, so the boxes kept on are a window of list
// positions around the view, and each frame only the boxes that enter or
// leave it are switched: the work follows how far the camera moved, never
// how tall the stack is.
//
// Never switched off: a box still moving, and the box the character stands
// on with the eight below it (a perfect landing lights those up with
// routines, which an inactive box would not run), and every box above it.
class BoxItemCulling : public engine::Behaviour {
public:
    // Floors kept on beyond the view's top and bottom edges: the boxes just
    // off screen are on before the camera's climb or sink shows them.
    static constexpr int kMarginFloors = 3;
    // Floors under the character's that always stay on.
    static constexpr int kKeepBelowStanding = 8;

    BoxItemCulling() = default;
    BoxItemCulling(const BoxItemCulling& other) = default;

    engine::Ref<InGameMgr> m_scrMgr;

    void LateUpdate() override;

    // List positions [lo, hi) of the view's window, as of the last frame.
    size_t ViewLo() const { return m_view.lo; }
    size_t ViewHi() const { return m_view.hi; }

private:
    struct Span {
        size_t lo = 0;
        size_t hi = 0;
        bool Has(size_t i) const { return i >= lo && i < hi; }
    };

    void Cull(InGameMgr& mgr);
    void SwitchOn(const std::vector<engine::Ref<BoxItem>>& list, Span from, Span except);
    void SwitchOff(const std::vector<engine::Ref<BoxItem>>& list, Span from, Span except, Span view,
                   Span kept);

    Span m_view;
    // The standing box, the ones just below it and everything above: [lo, size).
    Span m_kept;
    // The run's first box, to tell a new run's list from the old one.
    engine::Ref<BoxItem> m_first;
    // Positions outside both spans that were still moving when they left.
    std::vector<size_t> m_deferred;
};
