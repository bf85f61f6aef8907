#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Shows the elements below it only where its object's graphic (an image)
// has opaque texels, through the stencil buffer; masks nest, each one
// cutting within the ones above. Touches outside the mask's rectangle do
// not reach what it masks.
class Mask : public Behaviour {
public:
    // Whether the mask's own image is drawn as well as used as the shape.
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool on) { m_showMaskGraphic = on; }
    // Texels whose alpha is at or below this are outside the shape.
    float alphaCutoff() const { return m_alphaCutoff; }
    void SetAlphaCutoff(float c) { m_alphaCutoff = c; }

private:
    bool m_showMaskGraphic = true;
    float m_alphaCutoff = 0.01f;
};

}  // namespace engine
