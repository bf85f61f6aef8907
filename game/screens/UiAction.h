#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// What the one-finger drag and the two-finger zoom share: the target they
// move, its rectangle, and whether it has left the screen. A widget listens
// to the input manager only while it is enabled through setEnable.
class UiAction : public engine::Behaviour {
public:
    // Which interface toolkit the target belongs to; only the canvas one (0)
    // has a rectangle to measure.
    enum class UItype : uint8_t { Canvas = 0, Other = 1 };

    UiAction() = default;
    UiAction(const UiAction& other) = default;

    UItype m_eUiType = UItype::Canvas;
    engine::Ref<engine::Camera> m_cam;
    engine::Ref<engine::Transform> m_trnTarget;
    // The drag factor of UiDrag, the zoom step of UiZoom.
    float m_fActionSpeed = 0.01f;
    // The target's rectangle in its own space.
    engine::Rect m_rectTargetSize;
    bool m_bIsScreenOut = false;
    bool m_bIsScreenOut_Top = false;
    bool m_bIsScreenOut_Bottom = false;
    bool m_bIsScreenOut_Left = false;
    bool m_bIsScreenOut_Right = false;

    // Switched off until someone starts it.
    void setUp() { setEnable(false); }
    virtual void setEnable(bool bIsEnable);
    bool IsEnable() const { return enabled(); }
    bool IsScreenOut() const { return m_bIsScreenOut; }
    bool IsScreenOut_Left() const { return m_bIsScreenOut_Left; }
    bool IsScreenOut_Right() const { return m_bIsScreenOut_Right; }
    bool IsScreenOut_Top() const { return m_bIsScreenOut_Top; }
    bool IsScreenOut_Bottom() const { return m_bIsScreenOut_Bottom; }

    // For a canvas target, the rectangle of this component's own element.
    void setTargetSize();
    // The four edge flags (screen pixels around the screen's centre) and their union.
    void setCheckScreenOut();
    void OnDestroy() override { m_listConnection.clear(); }

protected:
    // The input manager's events, heard while these last; switching off, or
    // on again, starts from none.
    std::vector<engine::Connection> m_listConnection;
};
