#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

// Anything an interface canvas draws: a colour, whether it catches touches,
// and a mesh in its own rectangle that is rebuilt only when something it
// depends on changed. Colour and alpha are applied when drawing, so fading an
// element never rebuilds it.
class Graphic : public Behaviour {
public:
    ~Graphic() override = default;

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    float alpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    // Whether touches stop here (the event system's hit test).
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool on) { m_raycastTarget = on; }
    // A multiplier set by a button for its pressed and disabled looks.
    Color tint() const { return m_tint; }
    void SetTint(Color c) { m_tint = c; }
    // What the art promises: the element's rectangle, less `inset` of its
    // units on every side, is fully opaque when it is drawn at full alpha (a
    // full-bleed backdrop, the fill of a dialog's frame). Whatever is drawn
    // before it there is then left out of the frame. Negative (the default):
    // no promise.
    float opaqueInset() const { return m_opaqueInset; }
    void SetOpaqueInset(float inset) { m_opaqueInset = inset; }
    // Whether the mesh fills the bounds of its vertices (a filled image part
    // way, a frame without its middle do not): only then can it hide anything.
    virtual bool FillsItsBounds() const { return true; }

    // The element's rectangle; null when the object has none (it then draws nothing).
    RectTransform* rectTransform() const;

    // The texture the mesh samples; null draws plain colour.
    virtual const Texture* mainTexture() const { return nullptr; }
    // The mesh is rebuilt before its next draw.
    void SetVerticesDirty() { m_dirty = true; }
    // The mesh in the element's space for a canvas of this many screen
    // pixels per unit (text rasterises for the screen), rebuilt when stale.
    const VertexHelper& GetMesh(float pixelsPerUnit);
    // Whether a point in the element's own space is on it.
    virtual bool IsRaycastLocationValid(Vector2 localPoint) const;

protected:
    Graphic();
    Graphic(const Graphic& other)
        : Behaviour(other),
          m_color(other.m_color),
          m_raycastTarget(other.m_raycastTarget),
          m_tint(other.m_tint),
          m_opaqueInset(other.m_opaqueInset) {}

    // Fills `vh` for the rectangle `r` (default: one plain quad).
    virtual void OnPopulateMesh(VertexHelper& vh, const Rect& r, float pixelsPerUnit);
    // Staleness beyond the rectangle and the dirty flag (text: the font's cache).
    virtual bool MeshOutdated(float /*pixelsPerUnit*/) const { return false; }

private:
    Color m_color = Color::white();
    bool m_raycastTarget = true;
    Color m_tint = Color::white();
    float m_opaqueInset = -1.f;
    VertexHelper m_mesh;
    bool m_dirty = true;
    float m_meshRect[4] = {0, 0, -1, -1};
};

}  // namespace engine
