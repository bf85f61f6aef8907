#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A vertical scroll view: the content moves up and down inside the viewport
// with a finger, glides on after it lets go and slows down, and springs back
// when pulled past either end (elastic), or stops dead at the ends (clamped).
// The viewport clips the content (give it a RectMask2D or a Mask).
class ScrollRect : public Behaviour, public IDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* content() const { return m_content.get(); }
    void SetContent(RectTransform* rt) { m_content = rt; }
    // The object's own rectangle unless set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt) { m_viewport = rt; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType t) { m_movementType = t; }
    // Seconds the content takes to spring back (roughly).
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float e) { m_elasticity = e; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool on) { m_inertia = on; }
    // The share of its speed a gliding content keeps after one second.
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float r) { m_decelerationRate = r; }

    // Canvas units per second, upward positive.
    float velocity() const { return m_velocity; }
    void SetVelocity(float v) { m_velocity = v; }
    void StopMovement() { m_velocity = 0.f; }
    bool dragging() const { return m_dragging; }

    // 1 at the top of the content, 0 at the bottom; set values are clamped to 0..1.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;

    // The content's extent in the viewport's space, and the viewport's (y only).
    struct Extent {
        float min = 0.f, max = 0.f;
        float size() const { return max - min; }
    };
    Extent ContentExtent() const;
    Extent ViewExtent() const;
    // How far the content must move (upward positive) to sit within the ends.
    float CalculateOffset(float delta) const;

private:
    bool ScreenToViewport(Vector2 screen, float& y) const;
    void SetContentY(float y);

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;

    float m_velocity = 0.f;
    bool m_dragging = false;
    float m_pointerStartY = 0.f;
    float m_contentStartY = 0.f;
    float m_prevY = 0.f;
    bool m_hasPrev = false;
};

}  // namespace engine
