#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A touch target that raises onClick when released over itself. While
// pressed, and while it cannot be used, it tints its target graphic.
// It cannot be used when `interactable` is off or a canvas group above it
// says so; it still catches the touch then, so nothing beneath reacts.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    struct ColorBlock {
        Color normal = Color::white();
        Color pressed = Color::FromBytes(200, 200, 200);
        Color disabled = Color::FromBytes(200, 200, 200, 128);
    };

    Button() = default;
    Button(const Button& other) = default;

    Event<>& onClick() { return m_onClick; }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Usable now: interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return m_pressed; }

    // The graphic tinted; the object's own graphic unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { m_target = g; }
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& c) { m_colors = c; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    // Keeps the tint in step with the state (a canvas group may change it).
    void Update() override { RefreshTint(); }
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;

private:
    void RefreshTint();

    Event<> m_onClick;
    bool m_interactable = true;
    bool m_pressed = false;
    Ref<Graphic> m_target;
    ColorBlock m_colors;
};

}  // namespace engine
