#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
class TweenRotation;
}  // namespace engine

class UiText;

// The main screen's interface: best score, gold, the play button, the way to
// the story, gallery, options, leaderboard and achievements, the unit switch
// and the gold-for-video offer with its countdown. It shows what the account
// holds and hands every button to the main manager, the popup manager or the
// games service.
class UI_Main : public engine::Behaviour {
public:
    UI_Main() = default;
    UI_Main(const UI_Main& other) = default;

    // Set in the scene.
    engine::Ref<engine::GameObject> m_goRoot;
    // The groups of controls hidden while a gold video plays; 0 is the gold
    // display. Entries may be empty.
    std::vector<engine::Ref<engine::GameObject>> m_goSortRoot;
    engine::Ref<engine::GameObject> m_goAdsBtn;
    engine::Ref<UiText> m_scrTxt_GetAdsGold;
    engine::Ref<engine::GameObject> m_goAdsTimer;
    engine::Ref<UiText> m_scrTxt_AdsTimer;
    // The unit-change button is this image's object.
    engine::Ref<engine::Image> m_imgChangeUnit;
    engine::Ref<engine::TweenRotation> m_tweenRotUnitOutline;
    engine::Ref<engine::GameObject> m_goBlock;
    engine::Ref<UiText> m_scrTxt_Score;
    engine::Ref<engine::GameObject> m_goScoreRoot;
    engine::Ref<UiText> m_scrTxt_Gold;
    engine::RoutineHandle m_coUnitChangeBtn;
    // The screen's words and their string-table keys, written again at every
    // refresh so a change of language shows at once.
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> m_listTxtLabel;
    // Each label's size as the layout sets it, taken on the first refresh: a
    // word too wide for its box in another language steps down from it, and
    // the next language starts from it again.
    std::vector<int> m_listLabelFontSize;

    // Seconds between two spins of the unit button's outline.
    static constexpr float kOutlineSpinSeconds = 5.f;

    bool IsEnable() const;

    void Awake() override;

    void setUp();
    // True also lowers the blocker, refreshes, and ends the scene move.
    void setEnable(bool bIsEnable);
    void setRefresh();
    // Shows a gold value without reading the account (the count-up).
    void setText_Gold(int nGold);
    void setEnable_Block(bool bIsEnable);
    void setEnable_Score(bool bIsEnable);
    void setEnable_Ads(bool bIsEnable);
    void setEnable_AdsTimer(bool bIsEnable);
    // The time left as mm:ss; minutes are not wrapped at 60.
    void setAdsTimer(float _fSecond);
    // Hides every group but the gold display (element 0, shown when
    // _bIsGoldIgnore), or shows them all again.
    void setUiOff(bool _bIsOff, bool _bIsGoldIgnore);

    // The countdown text of a number of seconds: 754.9 reads 12:34.
    static std::string FormatAdsTimer(float _fSecond);

    void Event_InGameStart();
    void Event_Story();
    void Event_Gallery();
    void Event_Option();
    void Event_Leaderboard();
    void Event_Achive();
    void Event_Ads();
    void Event_Change_Unit();

private:
    engine::Routine coProcessUnitChangeBtnRotation();
    static void playClick();
};
