#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/UIPopup.h"

namespace engine {
class Animation;
class CanvasGroup;
class RectTransform;
class Text;
class TweenRotation;
}  // namespace engine
class UiText;

// The end of a run that picked up a puzzle piece: one more piece coin for a
// rewarded video. A watched video plays a short celebration in which the
// coin flies to the counter, which counts up once the coin has landed.
class Popup_PieceAds : public UIPopup {
public:
    Popup_PieceAds();
    Popup_PieceAds(const Popup_PieceAds& other) = default;

    engine::Ref<engine::CanvasGroup> m_canvasPopup;
    engine::Ref<engine::Text> m_txtCaption;
    engine::Ref<UiText> m_scrTxtPieceCount;
    engine::Ref<engine::TweenRotation> m_tweenRotBacklight;
    engine::Ref<engine::RectTransform> m_rectTrnIcon;
    engine::Ref<engine::RectTransform> m_rectTrnTarget01;
    engine::Ref<engine::RectTransform> m_rectTrnTarget02;
    // Plays "PieceAds_Wait" and "PieceAds_Success"; the latter drives the flight.
    engine::Ref<engine::Animation> m_aniSuccess;
    // The counter's bounce, its default clip.
    engine::Ref<engine::Animation> m_aniPieceFluffy;
    engine::Delegate<void()> m_cbFinish;
    // The count the counter shows.
    int m_nCurPiece = 0;
    engine::RoutineHandle m_coSuccessMove;

    void setPlay(engine::Delegate<void()> cbFinish);
    void Event_PlayAds();
    void cbAdsSuccess();
    void cbAdsFailed();
    void Event_Cancel();
    void setPieceCoin_Increase();
    void cbAni_Success_MovePos_01();
    void cbAni_Success_MovePos_02();
    void cbAni_Success_MovePos_Finish();
    void Awake() override;
    void OnExit() override;
    // The celebration is running.
    bool IsCelebrating() const { return m_bIsCelebrating; }

    engine::Routine coAdsSuccess();
    engine::Routine coProcessMovePos(engine::Vector3 v3Target, float fTime);

private:
    // The play scene starts the popup by name, with no callback.
    void setPlayByMessage() { setPlay(nullptr); }
    void startFlight(engine::RectTransform* target, float fTime);

    bool m_bIsCelebrating = false;
};
