#pragma once
#include "engine/core/Math.h"
#include "game/screens/UiAction.h"

// Moves its target with one finger: each frame the target follows the
// finger's movement times m_fActionSpeed. Switching it off puts the target
// back where the drag began.
class UiDrag : public UiAction {
public:
    UiDrag() = default;
    UiDrag(const UiDrag& other) = default;

    // Finger movements up to this many pixels between frames are ignored.
    float m_fIgnoreDist = 1.f;
    engine::Vector3 m_v3TouchPos;
    // Where the target stood when the drag was switched on; zero when none.
    engine::Vector3 m_v3BasePos;

    void setEnable(bool bIsEnable) override;
    void OnPressed();
    void OnPressedHold();
};
