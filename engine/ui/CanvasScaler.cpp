/*
 * Turns a screen size into a canvas scale, with 1 for empty sizes.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (screenWidth <= 0.f || screenHeight <= 0.f || m_reference.x <= 0.f || m_reference.y <= 0.f)
        return 1.f;
    if (m_mode == ScreenMatchMode::Expand)
        return std::min(screenWidth / m_reference.x, screenHeight / m_reference.y);
    const float logWidth = std::log2(screenWidth / m_reference.x);
    const float logHeight = std::log2(screenHeight / m_reference.y);
    const float m = Mathf::Clamp01(m_match);
    // Blends the ratios geometrically: width ratio 1, height ratio 4 and match 0.5 give 2, not
    // 2.5.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

}  // namespace engine
