#include "game/play/Popup_Continue.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/tables/TableData.h"

void Popup_Continue::setPlay(engine::Delegate<void(bool)> cbResult) {
    // Shown again while open: the old offer's gauge and pending video go.
    StopRoutine(m_coCountdown);
    StopRoutine(m_coAdsSuccess);
    m_bIsAdsRequested = false;

    m_cbResult = std::move(cbResult);
    if (m_goBtnClose)
        m_goBtnClose->SetActive(false);
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(1.f);
    if (m_imgGage)
        m_imgGage->SetFillAmount(1.f);
    m_bIsSuccess = false;
    if (m_txtTitle)
        m_txtTitle->SetText(TableData::getStringData("Wrd_Continue").value_or(std::string("Wrd_Continue")));
    m_coCountdown = StartRoutine(coCountdown());
}

engine::Routine Popup_Continue::coCountdown() {
    float fTimeLeft = kTickSeconds;
    float fValue = 1.f;
    while (true) {
        fTimeLeft -= engine::Time::deltaTime();
        if (fTimeLeft > 0.f) {
            co_await engine::NextFrame();
            continue;
        }
        // A long frame still moves the gauge one step only.
        fTimeLeft = kTickSeconds;
        if (m_imgGage)
            m_imgGage->SetFillAmount(fValue);
        fValue -= kTickStep;
        if (fValue <= 0.5f && m_goBtnClose && !m_goBtnClose->activeSelf())
            m_goBtnClose->SetActive(true);
        if (fValue <= 0.f) {
            m_bIsSuccess = false;
            ClosePopup(false);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void Popup_Continue::Event_PlayAds() {
    if (m_bIsAdsRequested)
        return;
    m_bIsAdsRequested = true;
    // The popup stays open while the video plays, so the back key still
    // finds it, but nothing of it shows.
    if (m_canvasGroup)
        m_canvasGroup->SetAlpha(0.f);
    // Stopped before asking: the answer may close the popup before this returns.
    StopRoutine(m_coCountdown);
    GLOBAL::setOpenRewardAds(ED::RewardAdsType::Continue, engine::Bind(this, &Popup_Continue::cbAdsSuccess),
                             engine::Bind(this, &Popup_Continue::cbAdsFailed));
}

void Popup_Continue::Event_Close() {
    ClosePopup(false);
}

void Popup_Continue::cbAdsSuccess() {
    m_coAdsSuccess = StartRoutine(coAdsSuccess());
}

engine::Routine Popup_Continue::coAdsSuccess() {
    // The run resumes in a fresh frame, after the video's own frame is drawn.
    co_await engine::EndOfFrame();
    m_bIsSuccess = true;
    ClosePopup(false);
}

void Popup_Continue::cbAdsFailed() {
    ClosePopup(false);
}

void Popup_Continue::OnExit() {
    UIPopup::OnExit();
    StopRoutine(m_coCountdown);
    StopRoutine(m_coAdsSuccess);
    m_bIsAdsRequested = false;
    // Taken out first: the answer may show the offer again with a new callback.
    engine::Delegate<void(bool)> cb = std::exchange(m_cbResult, nullptr);
    const bool bIsSuccess = std::exchange(m_bIsSuccess, false);
    if (cb)
        cb(bIsSuccess);
}
