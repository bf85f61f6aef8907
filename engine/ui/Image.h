#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite on the interface: stretched over the rectangle (simple), with its
// nine-slice border kept at its native size (sliced), or partly shown by a
// fill amount (filled: horizontal, vertical or radial, from an origin).
// Without a sprite it is a plain rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where the fill starts, numbered per fill method. Horizontal: 0 left,
    // 1 right. Vertical: 0 bottom, 1 top. Radial90, the corner it turns about:
    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180, the
    // edge whose middle it turns about: 0 bottom, 1 left, 2 top, 3 right.
    // Radial360, the direction it starts in from the centre: 0 down, 1 right,
    // 2 up, 3 left.

    Image() = default;
    Image(const Image& other) = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return m_type; }
    void SetType(Type type);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    // 0 shows nothing, 1 all of it.
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin);
    // Radial fills turn clockwise unless this is false.
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on);
    // The sprite keeps its proportions inside the rectangle (simple and filled).
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    // The sprite's border is drawn from the centre outward when false (sliced).
    bool fillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool on);

    // Gives the rectangle the sprite's size in canvas units (a hundred
    // pixels per unit of the sprite draw as a hundred units).
    void SetNativeSize();
    // The sprite's size in canvas units.
    Vector2 nativeSize() const;

    const Texture* mainTexture() const override;
    bool FillsItsBounds() const override {
        return (m_type != Type::Filled || m_fillAmount >= 1.f) && (m_type != Type::Sliced || m_fillCenter);
    }

    // Fills `vh` for a rectangle: the image's geometry on its own (tests, tools).
    void BuildMesh(VertexHelper& vh, const Rect& r) const;

protected:
    void OnPopulateMesh(VertexHelper& vh, const Rect& r, float pixelsPerUnit) override;

private:
    Rect DrawingRect(const Rect& r) const;
    void BuildSimple(VertexHelper& vh, const Rect& r) const;
    void BuildSliced(VertexHelper& vh, const Rect& r) const;
    void BuildFilled(VertexHelper& vh, const Rect& r) const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_fillCenter = true;
};

}  // namespace engine
