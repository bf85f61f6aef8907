#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
class GameObject;
class Text;
}  // namespace engine

class UiText;

// The play scene's display over the run: the score, the gold counter with its
// coin, the "+n" bonus that pops up on a perfect chain, the payout bubble of
// the gold reward, the mark of a piece collected, the pause and release
// buttons and, when the scene is started on its own for testing, the start,
// automatic-player and force-perfect buttons.
//
// The display never reaches into the run itself: the run controller hands it
// the operations its buttons act on through the m_cb… fields below, and calls
// the set… operations to show how the run is going.
class UI_InGame : public engine::Behaviour {
public:
    UI_InGame() = default;
    UI_InGame(const UI_InGame& other) = default;

    // Laid out in the play scene.
    engine::Ref<engine::GameObject> m_goRoot;
    engine::Ref<engine::GameObject> m_goGetPiece;
    engine::Ref<UiText> m_scrTxt_Score;
    engine::Ref<UiText> m_scrTxt_Gold;
    engine::Ref<UiText> m_scrTxt_AddScore;
    engine::Ref<engine::Animation> m_aniAddScore;
    engine::Ref<engine::GameObject> m_goPause;
    engine::Ref<engine::GameObject> m_goBtnPauseRelease;
    engine::Ref<engine::Animation> m_aniCoinIcon;
    engine::Ref<engine::Animation> m_ani50Reward;
    engine::Ref<UiText> m_scrTxt_50Reward;
    // The count before play goes on after a pause, and its pop.
    engine::Ref<UiText> m_scrTxt_ResumeCount;
    engine::Ref<engine::Animation> m_aniResumeCount;
    // Only in a scene started on its own for testing; empty otherwise.
    engine::Ref<engine::GameObject> m_goInGameStartBtn;
    engine::Ref<engine::GameObject> m_gotestAuto;
    engine::Ref<engine::GameObject> m_goTestBtnPerfectAuto;
    engine::Ref<engine::Text> m_txtTestAuto;

    // What the buttons ask of the run, bound by the run controller:
    // pausing on or off,
    engine::Delegate<void(bool bIsPause)> m_cbSetPause;
    // starting the countdown of a run that is ready (false when it is not),
    // with the operation to call when that run is over,
    engine::Delegate<bool(engine::Delegate<void()> cbFinish)> m_cbSetPlay;
    // switching the automatic player (false when it was on and is now off),
    engine::Delegate<bool(engine::Delegate<void()> cbFinish)> m_cbSetPlayAuto;
    // and flipping the landings that always count as perfect.
    engine::Delegate<void()> m_cbFlipForcePerfectAuto;

    static constexpr const char* kLabelPlayAuto = "Play Auto";
    static constexpr const char* kLabelStopAuto = "Stop Auto";

    // At the start of the play scene; bIsEnable shows the testing buttons.
    void setUp(bool bIsEnable);
    bool IsEnable() const;

    void setScore(int nScore);
    void setGold(int nGold);
    // The number the gold counter shows, which trails the account while
    // coins are still flying to it.
    int getTextGold() const;
    // 0 clears the bonus; any other number pops "+n" up from the start again.
    void setAddScore(int nScore);
    void set50Reward(int nValue);
    void setAniPlay_CoinIcon();
    void setEnable_GetPiece(bool bIsEnable);
    void setEnable_Pause(bool bIsEnable);
    void setEnable_PauseRelease(bool bIsEnable);
    // Shows `nCount` (3, 2, 1) of the count that ends a pause; 0 hides it.
    void setResumeCount(int nCount);

    void Event_Pause();
    void Event_Pause_Release();
    void Event_Test_InGame_Start();
    void Event_Test_Auto();
    void Event_Test_PerfectAuto();
    // A run started from the testing buttons has ended.
    void cbTestInGameFinish();

private:
    static void setActive(const engine::Ref<engine::GameObject>& go, bool bIsActive);
    static void playClick();
    engine::Delegate<void()> finishCallback();
};
