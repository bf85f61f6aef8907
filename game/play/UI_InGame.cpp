/*
 * Writes the run's figures into the play scene's texts, restarts their animations, and passes
 * button taps on to the run. The set methods push values in; the Event_ methods call out through
 * the bound delegates, and a bool answer decides which testing buttons show. setUp brings the
 * display to its starting state, and cbTestInGameFinish brings the testing buttons back once a run
 * is over. References and delegates are checked before use, so a layout without some of them just
 * skips those parts.
 */
#include "game/play/UI_InGame.h"

#include <string>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/profile/Account.h"
#include "game/screens/UiText.h"
#include "game/toolkit/SoundMgr.h"

// Takes an empty reference quietly, which the testing buttons rely on in a normal play scene.
void UI_InGame::setActive(const engine::Ref<engine::GameObject>& go, bool bIsActive) {
    if (go)
        go->SetActive(bIsActive);
}

void UI_InGame::playClick() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
}

void UI_InGame::setUp(bool bIsEnable) {
    setActive(m_goInGameStartBtn, bIsEnable);
    setActive(m_gotestAuto, bIsEnable);
    // Hidden even when testing is on: the button appears once Event_Test_Auto has switched the
    // automatic player on.
    setActive(m_goTestBtnPerfectAuto, false);
    setScore(0);
    setGold(Account::Instance()->GOLD());
    if (m_ani50Reward)
        m_ani50Reward->Stop();
    if (m_scrTxt_AddScore)
        m_scrTxt_AddScore->setText(std::string_view{});
    setEnable_GetPiece(false);
    setEnable_Pause(true);
    setEnable_PauseRelease(false);
    setResumeCount(0);
}

bool UI_InGame::IsEnable() const {
    return m_goRoot && m_goRoot->activeSelf();
}

void UI_InGame::setScore(int nScore) {
    if (m_scrTxt_Score)
        m_scrTxt_Score->setText(nScore);
}

void UI_InGame::setGold(int nGold) {
    if (m_scrTxt_Gold)
        m_scrTxt_Gold->setText(nGold);
}

// Reads the number back from the text itself, so it is whatever setGold last wrote; 0 without a
// counter.
int UI_InGame::getTextGold() const {
    return m_scrTxt_Gold ? m_scrTxt_Gold->getTxtInt() : 0;
}

void UI_InGame::setAddScore(int nScore) {
    if (nScore == 0) {
        if (m_scrTxt_AddScore)
            m_scrTxt_AddScore->setText(std::string_view{});
        if (m_aniAddScore)
            m_aniAddScore->Stop();
        return;
    }
    if (m_scrTxt_AddScore)
        m_scrTxt_AddScore->setText("+" + std::to_string(nScore));
    // A new bonus replaces one still floating up: it starts over from the bottom.
    if (m_aniAddScore) {
        m_aniAddScore->Stop();
        m_aniAddScore->Play();
    }
}

void UI_InGame::set50Reward(int nValue) {
    if (m_ani50Reward)
        m_ani50Reward->Play();
    if (m_scrTxt_50Reward)
        m_scrTxt_50Reward->setText(nValue);
}

void UI_InGame::setAniPlay_CoinIcon() {
    if (m_aniCoinIcon)
        m_aniCoinIcon->Play();
}

void UI_InGame::setEnable_GetPiece(bool bIsEnable) {
    setActive(m_goGetPiece, bIsEnable);
}

void UI_InGame::setEnable_Pause(bool bIsEnable) {
    setActive(m_goPause, bIsEnable);
}

void UI_InGame::setResumeCount(int nCount) {
    if (!m_scrTxt_ResumeCount)
        return;
    // The animated holder shows and hides the number with its pop.
    engine::GameObject* shown =
        m_aniResumeCount ? m_aniResumeCount->gameObject() : m_scrTxt_ResumeCount->gameObject();
    // Zero and below hide the count without touching its text or animation.
    if (nCount <= 0) {
        shown->SetActive(false);
        return;
    }
    shown->SetActive(true);
    m_scrTxt_ResumeCount->setText(nCount);
    if (m_aniResumeCount) {
        // Stopped first so that each number of the count pops from the beginning, even if the last
        // pop is still running.
        m_aniResumeCount->Stop();
        m_aniResumeCount->Play();
    }
}

void UI_InGame::setEnable_PauseRelease(bool bIsEnable) {
    setActive(m_goBtnPauseRelease, bIsEnable);
}

void UI_InGame::Event_Pause() {
    playClick();
    if (m_cbSetPause)
        m_cbSetPause(true);
}

void UI_InGame::Event_Pause_Release() {
    playClick();
    if (m_cbSetPause)
        m_cbSetPause(false);
}

engine::Delegate<void()> UI_InGame::finishCallback() {
    // The run may outlive this display (a scene going away mid-run).
    return engine::Bind(this, &UI_InGame::cbTestInGameFinish);
}

// The start button goes only if the run accepts; after a refusal it stays for another try.
void UI_InGame::Event_Test_InGame_Start() {
    if (m_cbSetPlay && m_cbSetPlay(finishCallback()))
        setActive(m_goInGameStartBtn, false);
}

void UI_InGame::Event_Test_Auto() {
    // False also covers an unbound delegate, so the label then falls back to the play wording. The
    // other buttons are left alone on that path; cbTestInGameFinish resets them when the run ends.
    const bool bIsOn = m_cbSetPlayAuto && m_cbSetPlayAuto(finishCallback());
    if (!bIsOn) {
        if (m_txtTestAuto)
            m_txtTestAuto->SetText(kLabelPlayAuto);
        return;
    }
    setActive(m_goInGameStartBtn, false);
    if (m_txtTestAuto)
        m_txtTestAuto->SetText(kLabelStopAuto);
    setActive(m_goTestBtnPerfectAuto, true);
}

void UI_InGame::Event_Test_PerfectAuto() {
    if (m_cbFlipForcePerfectAuto)
        m_cbFlipForcePerfectAuto();
}

void UI_InGame::cbTestInGameFinish() {
    setActive(m_goInGameStartBtn, true);
    setActive(m_gotestAuto, true);
    setActive(m_goTestBtnPerfectAuto, false);
}
