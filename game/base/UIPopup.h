#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/base/PopupType.h"

namespace engine {
class RectTransform;
}

// The base of every dialog. The popup manager loads, shows and closes popups
// by kind; a popup closes itself through ClosePopup, and every way of
// closing (its buttons, the back key, the manager) ends in OnExit.
class UIPopup : public engine::Behaviour {
public:
    UIPopup() = default;
    UIPopup(const UIPopup& other) = default;

    PopupType m_ePopupType = PopupType::None;
    engine::Ref<engine::RectTransform> m_rectTrn;
    bool m_bIsEnable = false;

    // Each popup adds its own closing (handing its answer back, say) after
    // calling this, which marks it hidden.
    virtual void OnExit();

    // Brings the popup in front of everything under the interface root,
    // stretches it over the canvas and shows it as that kind.
    void setInit(PopupType eType);
    // Closes this popup through the manager (popups themselves never destroy).
    void ClosePopup(bool bIsDestroy = false);
    bool IsEnable() const { return m_bIsEnable; }

    // The popup's rectangle, looked up on first use.
    engine::RectTransform* rectTrn();

    // Anchors the rectangle to the parent's corners with no offsets.
    static void setUp_CanvasFullScreen(engine::RectTransform* rect);
};
