#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

// Scales a canvas with the screen: the interface is laid out on a reference
// resolution (1080 × 1920). By default the whole reference fits the screen's
// safe area (Expand): on a taller or wider screen the canvas grows the other
// way, so nothing laid out for the reference is ever cut off. MatchWidthOrHeight
// matches the width, the height, or between the two (0 width, 1 height) in
// logarithmic steps, so a screen twice as wide and half as high keeps the
// scale at the middle setting.
class CanvasScaler : public Behaviour {
public:
    enum class ScreenMatchMode : uint8_t { Expand, MatchWidthOrHeight };
    ScreenMatchMode screenMatchMode() const { return m_mode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_mode = mode; }
    Vector2 referenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 r) { m_reference = r; }
    float matchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float m) { m_match = m; }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;

private:
    Vector2 m_reference{1080.f, 1920.f};
    float m_match = 1.f;
    ScreenMatchMode m_mode = ScreenMatchMode::Expand;
};

}  // namespace engine
