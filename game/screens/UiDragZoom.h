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
class RectTransform;
class Transform;
}  // namespace engine

// Moves a picture with one finger and scales it with two, within four limit
// lines, so that a zoomed picture can be panned without leaving a gap at its
// sides. It listens only between setUp and setInit. On the desktop the mouse
// is the finger and the wheel zooms about the pointer.
class UiDragZoom : public engine::Behaviour {
public:
    enum class UItype : uint8_t { Canvas = 0, Other = 1 };

    UiDragZoom() = default;
    UiDragZoom(const UiDragZoom& other) = default;

    UItype m_eUiType = UItype::Canvas;
    engine::Ref<engine::Camera> m_cam;
    // Only the left and right lines' local x and the top and bottom lines' local y count.
    engine::Ref<engine::RectTransform> m_rectTrnLeft;
    engine::Ref<engine::RectTransform> m_rectTrnRight;
    engine::Ref<engine::RectTransform> m_rectTrnTop;
    engine::Ref<engine::RectTransform> m_rectTrnBottom;
    engine::Ref<engine::Transform> m_trnDragTarget;
    engine::Rect m_rectTargetSize;
    float m_fScale_Min = 1.f;
    float m_fScale_Max = 2.f;
    // Scale step of one pinch event.
    float m_fZoomSpeed = 0.01f;
    // Two fingers are down: the drag waits for a release.
    bool m_bIsMultiTouch = false;
    // How far the picture moves for the finger's movement, both in the
    // picture's own units: 1 keeps it under the finger.
    float m_fDragSpeed = 0.01f;
    // Finger movements up to this many pixels between frames are ignored.
    float m_fIgnoreDist = 1.f;
    engine::Vector3 m_v3TouchPos;
    // The picture is zoomed in and may be dragged.
    bool m_bIsDrag = false;
    bool m_bIsTopLineOut = false;
    bool m_bIsBottomLineOut = false;

    // Resets the picture to scale 1 at the centre and starts listening.
    void setUp(engine::Camera* cam);
    // Stops listening and forgets the gesture.
    void setInit();
    void setPlay_Drag() { m_bIsDrag = true; }
    void setStop_Drag() { m_bIsDrag = false; }
    bool IsListening() const { return m_bIsListening; }

    void OnPressed();
    void OnRelease();
    void OnPressedMulti() { m_bIsMultiTouch = true; }
    void OnPressedHold() { processPressedHold(); }
    void OnPinch(float fValue) { processPinch(fValue); }
    // The wheel (or a trackpad pinch): a pinch value and the pointer in
    // screen pixels; the point under the pointer stays where it is.
    void OnZoomAt(float fValue, engine::Vector3 v3Pointer);

    void processPinch(float fValue);
    void processPressedHold();
    void OnDestroy() override;

private:
    void subscribe(bool bIsOn);
    // A point in screen pixels, in the space the picture is placed in.
    engine::Vector3 toParentSpace(engine::Vector3 v3Screen) const;
    float lineX(const engine::Ref<engine::RectTransform>& line) const;
    float lineY(const engine::Ref<engine::RectTransform>& line) const;
    // Puts x back so that the picture covers the span between the side lines.
    float clampHorizontal(float a, float s) const;

    bool m_bIsListening = false;
    // The input manager's events, heard while these last.
    std::vector<engine::Connection> m_listConnection;
};
