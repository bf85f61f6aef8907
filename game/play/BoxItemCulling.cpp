#include "game/play/BoxItemCulling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/play/BoxItem.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"

namespace {

// Calls `visit` for every position of [a.lo, a.hi) outside [b.lo, b.hi).
template <typename SpanT, typename Visit>
void ForEachOutside(SpanT a, SpanT b, Visit&& visit) {
    for (size_t i = a.lo, end = std::min(a.hi, b.lo); i < end; ++i)
        visit(i);
    for (size_t i = std::max(a.lo, b.hi); i < a.hi; ++i)
        visit(i);
}

size_t ClampedFloor(double v, size_t size) {
    if (!(v > 0.0))
        return 0;
    return v >= static_cast<double>(size) ? size : static_cast<size_t>(v);
}

}  // namespace

void BoxItemCulling::LateUpdate() {
    // The camera and the stack have moved for this frame; drawing comes next.
    InGameMgr* mgr = m_scrMgr.get();
    if (!mgr && InGameMgr::HasInstance())
        mgr = InGameMgr::Instance();
    if (mgr)
        Cull(*mgr);
}

void BoxItemCulling::SwitchOn(const std::vector<engine::Ref<BoxItem>>& list, Span from, Span except) {
    ForEachOutside(from, except, [&](size_t i) {
        if (BoxItem* box = list[i].get(); box && !box->gameObject()->activeSelf())
            box->gameObject()->SetActive(true);
    });
}

void BoxItemCulling::SwitchOff(const std::vector<engine::Ref<BoxItem>>& list, Span from, Span except,
                               Span view, Span kept) {
    ForEachOutside(from, except, [&](size_t i) {
        if (view.Has(i) || kept.Has(i))
            return;
        BoxItem* box = list[i].get();
        if (!box || !box->gameObject()->activeSelf())
            return;
        if (box->IsMove()) {
            if (std::find(m_deferred.begin(), m_deferred.end(), i) == m_deferred.end())
                m_deferred.push_back(i);
            return;
        }
        box->gameObject()->SetActive(false);
    });
}

void BoxItemCulling::Cull(InGameMgr& mgr) {
    const std::vector<engine::Ref<BoxItem>>& list = mgr.m_listBoxItem;
    const size_t size = list.size();
    if (size == 0) {
        m_view = m_kept = {};
        m_first = nullptr;
        m_deferred.clear();
        return;
    }
    if (m_first.get() != list.front().get()) {
        // A new run's boxes, all made switched on.
        m_first = list.front();
        m_view = {};
        m_kept = {0, size};
        m_deferred.clear();
    } else {
        // Boxes added on top came switched on; boxes taken off the top (a
        // continue) are gone.
        m_view = {std::min(m_view.lo, size), std::min(m_view.hi, size)};
        m_kept = {std::min(m_kept.lo, size), size};
        std::erase_if(m_deferred, [size](size_t i) { return i >= size; });
    }

    InGameCam* cam = mgr.FrontCam();
    engine::Camera* camera = cam ? cam->CAMERA() : nullptr;
    const float floor = mgr.m_v3BoxItemCreatePoint.y;
    if (!camera || !(floor > 0.f))
        return;

    // The box at list position i stands on floor i + 1, its body from
    // i × floor up to (i + 1) × floor.
    const double camY = cam->transform()->position().y;
    const double half = camera->viewHalfHeight();
    const Span view{ClampedFloor(std::floor((camY - half) / floor) - kMarginFloors, size),
                    ClampedFloor(std::ceil((camY + half) / floor) + kMarginFloors, size)};
    const double standing = static_cast<double>(mgr.m_nCurLandingBoxIndex) - 1.0;
    const Span kept{ClampedFloor(standing - kKeepBelowStanding, size), size};

    SwitchOff(list, m_view, view, view, kept);
    SwitchOff(list, m_kept, kept, view, kept);
    SwitchOn(list, view, m_view);
    SwitchOn(list, kept, m_kept);
    // A box that left while moving goes once it has stopped, unless a span
    // took it back in the meantime.
    std::erase_if(m_deferred, [&](size_t i) {
        if (view.Has(i) || kept.Has(i))
            return true;
        BoxItem* box = list[i].get();
        if (!box || box->IsMove())
            return !box;
        box->gameObject()->SetActive(false);
        return true;
    });
    m_view = view;
    m_kept = kept;
}
