/*
 * Stretches the rectangle over its parent and moves its edges by the screen's insets, converted
 * from pixels to canvas units.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Apply() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const ScreenInsets insets = Screen::safeAreaInsets();
    // LateUpdate comes here every frame, while each setter below lays out the whole subtree again.
    if (insets == m_applied && scale == m_appliedScale && coversScreen == m_appliedCovers)
        return;
    m_applied = insets;
    m_appliedScale = scale;
    m_appliedCovers = coversScreen;
    // Screen::safeArea() refuses insets that leave too little; so does this.
    const Rect safe = Screen::safeArea();
    const float left = safe.x, bottom = safe.y;
    const float right = static_cast<float>(Screen::width()) - safe.xMax();
    const float top = static_cast<float>(Screen::height()) - safe.yMax();
    // With a scale of 2, a 60-pixel bottom inset raises the edge by 30 units; `coversScreen` flips
    // the sign and lowers it by 30.
    const float s = (scale > 0.f ? scale : 1.f) * (coversScreen ? -1.f : 1.f);
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetOffsetMin({left / s, bottom / s});
    rt->SetOffsetMax({-right / s, -top / s});
}

}  // namespace engine
