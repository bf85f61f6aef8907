#pragma once
#include "game/screens/UiAction.h"

// Scales its target with two fingers, one step of m_fActionSpeed per pinch
// event, within [m_fScale_Min, m_fScale_Max].
class UiZoom : public UiAction {
public:
    UiZoom() = default;
    UiZoom(const UiZoom& other) = default;

    float m_fScale_Min = 1.f;
    float m_fScale_Max = 2.f;

    void setEnable(bool bIsEnable) override;
    // The fingers' distance change: positive as they close (zoom out).
    void OnPinch(float fValue);
    void OnPressedMulti();

    // The step of one pinch event: +k when closing by a pixel or more, −k when
    // spreading by a pixel or more, else nothing.
    static float getZoomStep(float fValue, float k);
    // The scale after one pinch event, within the range.
    static float getZoomScale(float fScale, float fValue, float k, float fMin, float fMax);
};
