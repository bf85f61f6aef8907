/*
 * Derives each rectangle from its anchors, pivot and size delta, and writes the resulting pivot
 * position into the Transform. Setters first absorb outside moves of the Transform, then change
 * their value, then lay out this element and its descendants. The layout passes size and pivot
 * down the tree, while rect() works upwards through the parents on each call and caches nothing.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiKinds.h"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

RectTransform* RectTransform::CreateObject(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncFromTransform();
    m_anchorMin = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    m_anchorMax = v;
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    m_anchorMin = min;
    m_anchorMax = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    m_pivot = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SyncFromTransform();
    m_sizeDelta = v;
    ApplyLayout();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // The sync must come before the assignment: otherwise the one inside ApplyLayoutIn would add
    // an outside move on top of the new position.
    SyncFromTransform();
    m_anchoredPosition = v;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(m_sizeDelta, Vector2{1.f - m_pivot.x, 1.f - m_pivot.y});
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // offsetMin() also syncs with the Transform. The opposite corner stays put: with size 100, a
    // centred pivot and position 0, moving the offset from -50 to -30 gives size 80 and position
    // 10, so offsetMax is still 50.
    const Vector2 shift = v - offsetMin();
    m_sizeDelta -= shift;
    m_anchoredPosition += Mul(shift, Vector2{1.f - m_pivot.x, 1.f - m_pivot.y});
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: the size grows by the shift and the position takes the pivot's share, which
    // leaves the lower corner where it was.
    const Vector2 shift = v - offsetMax();
    m_sizeDelta += shift;
    m_anchoredPosition += Mul(shift, m_pivot);
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncFromTransform();
    // Solves SizeIn for the size delta. With anchors spanning half of a 400-unit parent, a size of
    // 150 needs a delta of 150 - 200 = -50. Without a parent the span is zero and the delta is the
    // size.
    const Vector2 parentSize = ParentSize(parentRectTransform());
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - parentSize.x * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - parentSize.y * (m_anchorMax.y - m_anchorMin.y);
    ApplyLayout();
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return Mul(m_anchorMax - m_anchorMin, parentSize) + m_sizeDelta;
}

Vector2 RectTransform::ParentSize(const RectTransform* parent) const {
    if (!parent)
        return {};
    return parent->rect().size();
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRectTransform();
    // A root has nothing for its anchors to span, so its size delta is its full size.
    const Vector2 size = parent ? SizeIn(parent->rect().size()) : m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0.f});
    corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0.f});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0.f});
    corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0.f});
}

RectTransform* RectTransform::parentRectTransform() const {
    if (!gameObject())
        return nullptr;
    Transform* parent = transform()->parent();
    return parent ? UiKinds::RectOf(parent->gameObject()) : nullptr;
}

void RectTransform::SyncFromTransform() const {
    // Until the layout has written a position there is nothing to compare with, so the Transform's
    // initial position does not count as a move.
    if (!m_hasWritten || !gameObject())
        return;
    const Vector3 local = transform()->localPosition();
    if (local.x != m_written.x || local.y != m_written.y) {
        // If the layout wrote x = 10 and other code moved it to 15, the anchored position gains 5.
        // Recording the new position keeps the same move from being added twice.
        m_anchoredPosition += Vector2{local.x - m_written.x, local.y - m_written.y};
        m_written = {local.x, local.y};
    }
}

void RectTransform::ApplyLayout() {
    if (!gameObject())
        return;
    const RectTransform* parent = parentRectTransform();
    if (parent) {
        ApplyLayoutIn(parent, parent->rect().size(), parent->pivot());
    } else {
        ApplyLayoutIn(nullptr, {}, {});
    }
}

void RectTransform::ApplyLayoutIn(const RectTransform* parent, Vector2 parentSize, Vector2 parentPivot) {
    Vector2 size = m_sizeDelta;
    // A root's own Transform is left alone; only its size matters, for laying out its children.
    if (parent) {
        // Must run before the new position is computed, or writing it would discard an outside
        // move.
        SyncFromTransform();
        size = SizeIn(parentSize);
        // The pivot's place: the parent's bottom-left corner (its pivot is its
        // origin), then the anchors' span at this element's pivot, then the offset.
        const Vector2 parentMin = -Mul(parentPivot, parentSize);
        const Vector2 anchorAtPivot{m_anchorMin.x + (m_anchorMax.x - m_anchorMin.x) * m_pivot.x,
                                    m_anchorMin.y + (m_anchorMax.y - m_anchorMin.y) * m_pivot.y};
        // In a 400-wide parent with a centred pivot, an element stretched from 0 to 1 with a
        // centred pivot and offset 10 lands at -200 + 200 + 10 = 10.
        const Vector2 p = parentMin + Mul(anchorAtPivot, parentSize) + m_anchoredPosition;
        Transform* t = transform();
        const Vector3 local = t->localPosition();
        if (local.x != p.x || local.y != p.y)
            t->SetLocalPosition({p.x, p.y, local.z});
        // Recorded even when the write was skipped, so the next sync compares against this layout.
        m_written = p;
        m_hasWritten = true;
    }
    // Children receive the size just computed, which spares them a walk back up through rect(). A
    // child without a RectTransform ends the descent on its branch.
    for (Transform* child : transform()->children()) {
        if (RectTransform* rt = UiKinds::RectOf(child->gameObject()))
            rt->ApplyLayoutIn(this, size, m_pivot);
    }
}

}  // namespace engine
