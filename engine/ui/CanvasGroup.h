#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Settings for a whole subtree of the interface: its alpha multiplies into
// every element below it (and into nested groups' alphas), `interactable`
// false makes every button below ignore touches, and `blocksRaycasts` false
// lets touches pass through the subtree to whatever lies beneath.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = Mathf::Clamp01(a); }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

    // The product of the alphas of the enabled groups on and above the object.
    static float AlphaAt(const GameObject* go);
    // False when an enabled group on or above the object is not interactable.
    static bool InteractableAt(const GameObject* go);

private:
    float m_alpha = 1.f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
