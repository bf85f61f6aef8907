/*
 * Caches an element's mesh, rebuilding it only when it is asked for and found stale, and tests
 * whether a local point hits the element. Both work from the rectangle of the object's
 * RectTransform, and subclasses supply geometry through OnPopulateMesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimationProperties.h"
#include "engine/ui/UiKinds.h"

namespace engine {

Graphic::Graphic() {
    RegisterUiAnimationProperties();
}

RectTransform* Graphic::rectTransform() const {
    return UiKinds::RectOf(gameObject());
}

const VertexHelper& Graphic::GetMesh(float pixelsPerUnit) {
    RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    // Compared by value, because RectTransform changes the rectangle without setting the dirty
    // flag.
    const bool resized =
        r.x != m_meshRect[0] || r.y != m_meshRect[1] || r.width != m_meshRect[2] || r.height != m_meshRect[3];
    if (m_dirty || resized || MeshOutdated(pixelsPerUnit)) {
        m_mesh.Clear();
        if (rt)
            OnPopulateMesh(m_mesh, r, pixelsPerUnit);
        m_meshRect[0] = r.x;
        m_meshRect[1] = r.y;
        m_meshRect[2] = r.width;
        m_meshRect[3] = r.height;
        m_dirty = false;
    }
    return m_mesh;
}

bool Graphic::IsRaycastLocationValid(Vector2 localPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt)
        return false;
    const Rect r = rt->rect();
    // Inclusive edges: a touch on the border of a button is a touch on the button.
    return localPoint.x >= r.xMin() && localPoint.x <= r.xMax() && localPoint.y >= r.yMin() &&
           localPoint.y <= r.yMax();
}

void Graphic::OnPopulateMesh(VertexHelper& vh, const Rect& r, float) {
    // The bottom-left corner gets v = 1 and the top-right v = 0, so v grows downwards.
    vh.AddRectQuad(r.min(), r.max(), {0.f, 1.f}, {1.f, 0.f});
}

}  // namespace engine
