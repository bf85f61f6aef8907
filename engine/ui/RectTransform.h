#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

// The rectangle of an interface element, laid out inside its parent's
// rectangle by anchors, pivot, size and anchored position, in canvas units.
//
// It sits beside the object's Transform rather than replacing it: the layout
// writes the Transform's local x and y (the pivot's place in the parent's
// space), and leaves z, rotation and scale to the Transform. Setters apply at
// once, to this element and the elements below it; the canvas lays out its
// whole tree again before every draw and hit test, which catches re-parenting
// and a change of screen size. Code that moves the Transform directly is
// honoured: the layout notices that the local position is no longer the one
// it wrote and shifts the anchored position by the difference.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // A new game object with a rectangle, under `parent` (scene builders).
    static RectTransform* CreateObject(std::string name, Transform* parent = nullptr);

    // Fractions of the parent's rectangle (0,0 bottom-left, 1,1 top-right).
    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // The point of the rectangle that sits at the anchored position and that
    // rotation and scale turn about, as fractions of the rectangle.
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    // The size beyond the anchors' span (the size itself when both anchors meet).
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);
    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The corners' offsets from their anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Gives the rectangle this size along one axis, whatever its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own space: the pivot at the origin.
    Rect rect() const;
    // Corners in world space in the order bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // The rectangle of the parent element, or null at a canvas root.
    RectTransform* parentRectTransform() const;

    // Writes this element's local position from its layout, and its
    // descendants' too (every setter does this; the canvas does it each frame).
    void ApplyLayout();

private:
    Vector2 SizeIn(Vector2 parentSize) const;
    Vector2 ParentSize(const RectTransform* parent) const;
    void SyncFromTransform() const;
    void ApplyLayoutIn(const RectTransform* parent, Vector2 parentSize, Vector2 parentPivot);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.f, 100.f};
    mutable Vector2 m_anchoredPosition;
    // The local position the layout last wrote, to tell a move of the
    // Transform by other code from the layout's own.
    mutable Vector2 m_written;
    mutable bool m_hasWritten = false;
};

}  // namespace engine
