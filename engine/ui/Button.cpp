/*
 * Turns pointer events into a pressed state, a tint and a click callback. Press, release and
 * SetInteractable change the state and then call RefreshTint, which works the colour out afresh;
 * disabling clears the press and puts the tint back to white directly.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool on) {
    m_interactable = on;
    if (!on)
        m_pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return m_interactable && CanvasGroup::InteractableAt(gameObject());
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = m_target.get())
        return g;
    return GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pressed = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Asked again here, because the button may have become unusable between the press and the
    // release.
    if (!IsInteractable())
        return;
    m_onClick.Invoke();
}

void Button::OnDisable() {
    m_pressed = false;
    if (Graphic* g = targetGraphic())
        g->SetTint(Color::white());
}

void Button::RefreshTint() {
    Graphic* g = targetGraphic();
    if (!g)
        return;
    const Color c = !IsInteractable() ? m_colors.disabled : m_pressed ? m_colors.pressed : m_colors.normal;
    if (g->tint() != c)
        g->SetTint(c);
}

}  // namespace engine
