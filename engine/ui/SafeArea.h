#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Screen.h"

namespace engine {

// Keeps its rectangle on the screen's safe area: stretched over its parent
// (a root canvas, which spans the whole screen) less the screen's insets. The
// interface goes under it; what must reach the screen's edges (a sky, a fade,
// a dim) stays beside it, or, under it, covers the screen again with
// `coversScreen` (stretched over its safe-area parent plus the insets).
class SafeArea : public Behaviour {
public:
    bool coversScreen = false;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();

    ScreenInsets m_applied{-1, -1, -1, -1};
    float m_appliedScale = 0.f;
    bool m_appliedCovers = false;
};

}  // namespace engine
