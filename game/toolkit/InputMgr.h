#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/base/Singleton.h"

// The touches of the frame, turned into events for whoever listens: the run
// jumps on a press; pictures that can be dragged and zoomed listen to the
// hold, the release and the pinch. On the desktop the mouse is the first
// finger and Space or Enter taps it.
//
// Every event is a plain list of handlers, run in the order they subscribed
// (Subscribe(this, &T::method)); unsubscribing takes away the last entry for
// that object and operation. Listeners take themselves off when they stop
// listening.
class InputMgr : public Singleton<InputMgr> {
public:
    using PressDelegate = engine::Event<>;
    using PressHoldDelegate = engine::Event<>;
    using ReleaseDelegate = engine::Event<>;
    // The movement in screen pixels: where the finger was minus where it is.
    using PanDelegate = engine::Event<engine::Vector2>;
    // The fingers' distance in the last frame minus their distance now, in
    // screen pixels: positive as they close, negative as they spread.
    using PinchDelegate = engine::Event<float>;
    using PressMultiDelegate = engine::Event<>;
    // A pinch value as above and the pointer in screen pixels.
    using ZoomAtDelegate = engine::Event<float, engine::Vector3>;

    InputMgr() = default;
    InputMgr(const InputMgr& other) = default;

    // The first finger touched down this frame.
    PressDelegate OnPressed;
    // The first finger is down (every frame, the first included).
    PressHoldDelegate OnPressedHold;
    // The first or the second finger was lifted (or lost) this frame.
    ReleaseDelegate OnRelease;
    // The first finger moved while held.
    PanDelegate OnPanning;
    // Every frame while exactly two fingers are down.
    PinchDelegate OnPinch;
    // The second of exactly two fingers touched down this frame.
    PressMultiDelegate OnPressedMulti;
    // The mouse wheel or a trackpad pinch, once per zoom step, about the
    // pointer: kWheelSteps steps a notch.
    ZoomAtDelegate OnZoomAt;
    // Where the first finger was at the end of the last frame, in screen
    // pixels; zero when no finger was down.
    engine::Vector3 m_v3LastPos;

    // The height of the screen-space interface, in its own units.
    static constexpr float kUiWidth = 1080.f;
    static constexpr float kUiHeight = 1920.f;
    // Zoom steps of one wheel notch: a finger pinch takes one a frame, which
    // a wheel would need a hundred notches to match.
    static constexpr int kWheelSteps = 8;

    bool IsPressed(int nIndex) const;
    bool IsPressedHold(int nIndex) const;
    bool IsReleased(int nIndex) const;
    bool IsPressedMulti() const;
    bool IsTouchCount(int nCount) const;
    // Screen pixels of touch nIndex (origin bottom-left, z 0); zero for a
    // touch that does not exist.
    engine::Vector3 getPointPos(int nIndex) const;
    // Screen pixels to the interface's units: origin at the screen's centre,
    // 1920 units from bottom to top and the same scale across.
    static engine::Vector2 getScreenPosToUguiPos(engine::Vector2 v2Pos);
    // Whether touch nIndex lies strictly inside the interface rectangle centred
    // on (fCenterX, fCenterY) with those half sizes; false when there is no such touch.
    bool IsPressedPosCheck(int nIndex, float fCenterX, float fCenterY, float fHalfWidth,
                           float fHalfHeight) const;

    void Update() override;
};
