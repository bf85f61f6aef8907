#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"

// A button that catches touches: behind a popup it keeps taps from reaching
// the screen underneath, and it runs m_cbTouch when someone wants to hear
// about the tap (a dim that closes its popup, say).
class ButtonBlock : public engine::Button {
public:
    ButtonBlock() = default;
    ButtonBlock(const ButtonBlock& other) = default;

    engine::Delegate<void()> m_cbTouch;

    void Event_Click();

    void OnPointerClick(const engine::PointerEventData& e) override;
};
