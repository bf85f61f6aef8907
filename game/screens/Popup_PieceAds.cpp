/*
 * Offers one more piece coin for a rewarded video and plays the celebration that follows. setPlay
 * resets the look and the counter for a showing; Event_PlayAds asks for the video, whose outcome
 * comes back as cbAdsSuccess or cbAdsFailed. Success starts coAdsSuccess, which credits the
 * account, plays the success clip and closes the popup. Meanwhile messages from that clip send the
 * icon along two legs through coProcessMovePos. m_bIsCelebrating blocks a second video, and OnExit
 * hands control back through m_cbFinish.
 */
#include "game/screens/Popup_PieceAds.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/screens/UiText.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

constexpr const char* kWaitClip = "PieceAds_Wait";
constexpr const char* kSuccessClip = "PieceAds_Success";

void PlayFX(ED::SoundType eType) {
    SoundMgr::Instance()->setPlay_FX(eType, 1.f, false);
}

}  // namespace

// These methods are reached by name. "setPlay" leads to the variant without a callback, so a popup
// started that way has nothing to run in OnExit.
Popup_PieceAds::Popup_PieceAds() {
    ExposeMessage("setPlay", &Popup_PieceAds::setPlayByMessage);
    ExposeMessage("cbAni_Success_MovePos_01", &Popup_PieceAds::cbAni_Success_MovePos_01);
    ExposeMessage("cbAni_Success_MovePos_02", &Popup_PieceAds::cbAni_Success_MovePos_02);
    ExposeMessage("cbAni_Success_MovePos_Finish", &Popup_PieceAds::cbAni_Success_MovePos_Finish);
}

void Popup_PieceAds::setPlay(engine::Delegate<void()> cbFinish) {
    m_cbFinish = std::move(cbFinish);
    m_bIsCelebrating = false;
    // The celebration fades this panel out, so a popup shown again would stay invisible without
    // the reset.
    if (engine::CanvasGroup* panel = m_canvasPopup.get())
        panel->SetAlpha(1.f);
    // Kept apart from the account, which is credited early in the celebration: with 4 coins the
    // counter shows 4, the account goes to 5 on the reward, and the counter follows only when the
    // clip has ended.
    m_nCurPiece = Account::Instance()->m_nPCoin;
    if (engine::Text* caption = m_txtCaption.get())
        caption->SetText(TableData::getStringData("Msg_Puzzle_Add").value_or(""));
    if (engine::Animation* ani = m_aniSuccess.get())
        ani->Play(kWaitClip);
    if (UiText* counter = m_scrTxtPieceCount.get())
        counter->setText(m_nCurPiece);
    if (engine::TweenRotation* backlight = m_tweenRotBacklight.get()) {
        backlight->ResetToBeginning();
        backlight->PlayForward();
    }
}

void Popup_PieceAds::Event_PlayAds() {
    PlayFX(ED::SoundType::ButtonClick);
    // One video per showing: a second tap during the celebration pays nothing.
    if (m_bIsCelebrating)
        return;
    GLOBAL::setOpenRewardAds(ED::RewardAdsType::Piece, engine::Bind(this, &Popup_PieceAds::cbAdsSuccess),
                             engine::Bind(this, &Popup_PieceAds::cbAdsFailed));
}

void Popup_PieceAds::cbAdsSuccess() {
    m_bIsCelebrating = true;
    StartRoutine(coAdsSuccess());
}

void Popup_PieceAds::cbAdsFailed() {
    ClosePopup(false);
}

void Popup_PieceAds::Event_Cancel() {
    PlayFX(ED::SoundType::ButtonClick);
    ClosePopup(false);
}

void Popup_PieceAds::setPieceCoin_Increase() {
    ++m_nCurPiece;
    if (UiText* counter = m_scrTxtPieceCount.get())
        counter->setText(m_nCurPiece);
}

// Stops the flight under way first, so that two routines do not pull the icon at once. The next
// leg starts from wherever the icon is then.
void Popup_PieceAds::startFlight(engine::RectTransform* target, float fTime) {
    StopRoutine(m_coSuccessMove);
    if (!target || !m_rectTrnIcon)
        return;
    m_coSuccessMove = StartRoutine(coProcessMovePos(target->transform()->localPosition(), fTime));
}

void Popup_PieceAds::cbAni_Success_MovePos_01() {
    startFlight(m_rectTrnTarget01.get(), 0.25f);
}

void Popup_PieceAds::cbAni_Success_MovePos_02() {
    startFlight(m_rectTrnTarget02.get(), 0.45f);
}

void Popup_PieceAds::cbAni_Success_MovePos_Finish() {
    StopRoutine(m_coSuccessMove);
    PlayFX(ED::SoundType::Piece_Get_End);
}

void Popup_PieceAds::Awake() {
    RequireReferences({ENGINE_REF(m_canvasPopup), ENGINE_REF(m_txtCaption), ENGINE_REF(m_scrTxtPieceCount),
                       ENGINE_REF(m_tweenRotBacklight), ENGINE_REF(m_rectTrnIcon),
                       ENGINE_REF(m_rectTrnTarget01), ENGINE_REF(m_rectTrnTarget02), ENGINE_REF(m_aniSuccess),
                       ENGINE_REF(m_aniPieceFluffy)});
}

void Popup_PieceAds::OnExit() {
    UIPopup::OnExit();
    m_bIsCelebrating = false;
    if (m_cbFinish) {
        // Moved out before the call, so a callback that shows this popup again can set a new
        // m_cbFinish without losing it.
        engine::Delegate<void()> cb = std::move(m_cbFinish);
        m_cbFinish = nullptr;
        cb();
    }
}

engine::Routine Popup_PieceAds::coAdsSuccess() {
    co_await engine::NextFrame();
    Account* account = Account::Instance();
    account->setAddPCoin(1);
    account->setPieceInGameCountSave();
    engine::Debug::Log("퍼즐 조각 추가 획득, Total : {}", account->m_nPCoin);
    PlayFX(ED::SoundType::Piece_Get_Start);
    if (engine::Animation* ani = m_aniSuccess.get())
        ani->Play(kSuccessClip);
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    // Drops 0.1 a frame, about ten frames from full. The reference is tested on each turn because
    // the object can go away during a wait.
    while (m_canvasPopup && m_canvasPopup->alpha() > 0.f) {
        m_canvasPopup->SetAlpha(m_canvasPopup->alpha() - 0.1f);
        co_await engine::NextFrame();
    }
    // With no success clip playing the loop falls through, and the popup still counts up and
    // closes.
    while (m_aniSuccess && m_aniSuccess->IsPlaying(kSuccessClip))
        co_await engine::NextFrame();
    setPieceCoin_Increase();
    if (engine::Animation* fluffy = m_aniPieceFluffy.get())
        fluffy->Play();
    co_await engine::Seconds(1.f);
    ClosePopup(false);
}

// Gives each axis its own speed so both arrive together: 100 across and 50 up in 0.25 s make 400
// and 200 units a second. The distance is measured once, at the start, and z is kept.
engine::Routine Popup_PieceAds::coProcessMovePos(engine::Vector3 v3Target, float fTime) {
    engine::RectTransform* icon = m_rectTrnIcon.get();
    if (!icon || fTime <= 0.f)
        co_return;
    const engine::Vector3 start = icon->transform()->localPosition();
    const float speedX = std::fabs(start.x - v3Target.x) / fTime;
    const float speedY = std::fabs(start.y - v3Target.y) / fTime;
    float remaining = fTime;
    co_await engine::EndOfFrame();
    while (remaining > 0.f && m_rectTrnIcon) {
        const float dt = engine::Time::deltaTime();
        const engine::Vector3 p = m_rectTrnIcon->transform()->localPosition();
        m_rectTrnIcon->transform()->SetLocalPosition(
            {engine::Mathf::MoveTowards(p.x, v3Target.x, speedX * dt),
             engine::Mathf::MoveTowards(p.y, v3Target.y, speedY * dt), p.z});
        // Counted down after the move, so the steps add up to at least fTime; MoveTowards stops at
        // the target if the last one is too long.
        remaining -= dt;
        co_await engine::NextFrame();
    }
}
