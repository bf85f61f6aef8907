#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/UIPopup.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The offer to go on after a fall high up the stack: a gauge drains over
// about five seconds, a button plays a video to continue, and a close button
// shows once the gauge is half gone. However it closes (the video, the close
// button, the back key, the gauge running out), the caller hears once whether
// the video was watched.
class Popup_Continue : public UIPopup {
public:
    Popup_Continue() = default;
    Popup_Continue(const Popup_Continue& other) = default;

    // The gauge drops one step per tick; a tick never comes twice in a frame.
    static constexpr float kTickSeconds = 0.05f;
    static constexpr float kTickStep = 0.01f;

    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::Text> m_txtTitle;
    engine::Ref<engine::Image> m_imgGage;
    engine::Ref<engine::GameObject> m_goBtnClose;
    engine::Delegate<void(bool)> m_cbResult;
    bool m_bIsSuccess = false;

    // Fills the popup for a new offer and starts the gauge.
    void setPlay(engine::Delegate<void(bool)> cbResult);

    void Event_PlayAds();
    void Event_Close();
    void cbAdsSuccess();
    void cbAdsFailed();

    void OnExit() override;

    // The gauge's countdown is running.
    bool IsCounting() const { return IsRoutineRunning(m_coCountdown); }

private:
    engine::Routine coCountdown();
    engine::Routine coAdsSuccess();

    engine::RoutineHandle m_coCountdown;
    engine::RoutineHandle m_coAdsSuccess;
    // A video was asked for in this showing; the invisible button ignores more taps.
    bool m_bIsAdsRequested = false;
};
