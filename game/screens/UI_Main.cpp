/*
 * Runs the main screen: it fills the score, gold, labels and unit button from the account and the
 * string table, and passes button presses on to the game flow, the popups and the social service.
 * setUp leaves everything hidden with the blocker on; setEnable(true) shows the screen, lifts the
 * blocker and refreshes the contents. A looping routine replays the outline spin of the unit
 * button and ends when the screen is disabled. The account holds the values, so a change there
 * shows after setRefresh or, for gold, setText_Gold.
 */
#include "game/screens/UI_Main.h"

#include <fmt/format.h>

#include "engine/anim/Tweener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/profile/cItemData.h"
#include "game/screens/Popup_Option.h"
#include "game/screens/UiText.h"
#include "game/services/SocialController.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

void SetActive(engine::GameObject* go, bool bIsActive) {
    if (go)
        go->SetActive(bIsActive);
}

}  // namespace

bool UI_Main::IsEnable() const {
    return m_goRoot && m_goRoot->activeSelf();
}

void UI_Main::Awake() {
    // The label list and m_goSortRoot are not named here; the loops over them step past empty
    // entries.
    RequireReferences({ENGINE_REF(m_goRoot), ENGINE_REF(m_goAdsBtn), ENGINE_REF(m_scrTxt_GetAdsGold),
                       ENGINE_REF(m_goAdsTimer), ENGINE_REF(m_scrTxt_AdsTimer), ENGINE_REF(m_imgChangeUnit),
                       ENGINE_REF(m_tweenRotUnitOutline), ENGINE_REF(m_goBlock), ENGINE_REF(m_scrTxt_Score),
                       ENGINE_REF(m_goScoreRoot), ENGINE_REF(m_scrTxt_Gold)});
}

void UI_Main::playClick() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
}

void UI_Main::setUp() {
    setEnable_Block(true);
    setEnable_Score(false);
    setEnable_Ads(false);
    setEnable_AdsTimer(false);
    setEnable(false);
}

void UI_Main::setEnable(bool bIsEnable) {
    if (bIsEnable) {
        // The root goes on before setRefresh, which starts the spin routine only if this object is
        // active in the hierarchy.
        SetActive(m_goRoot.get(), true);
        setEnable_Score(true);
        setEnable_Block(false);
        setRefresh();
        GLOBAL::bIsSceneMove = false;
    } else {
        SetActive(m_goRoot.get(), false);
        StopAllRoutines();
        // The routine behind the handle has just been stopped, so the next setRefresh must not
        // find the old handle.
        m_coUnitChangeBtn = {};
    }
}

void UI_Main::setRefresh() {
    Account* account = Account::Instance();
    if (m_scrTxt_Score)
        m_scrTxt_Score->setText(account->BEST_SCORE());
    setText_Gold(account->GOLD());
    for (size_t i = 0; i < m_listTxtLabel.size(); ++i) {
        engine::Text* txt = m_listTxtLabel[i].first.get();
        if (!txt)
            continue;
        if (m_listLabelFontSize.size() <= i)
            m_listLabelFontSize.push_back(txt->fontSize());
        // A key without an entry in the string table is shown as it is.
        txt->SetText(TableData::getStringData(m_listTxtLabel[i].second).value_or(m_listTxtLabel[i].second));
        int size = m_listLabelFontSize[i];
        // An earlier refresh may have shrunk this label, so the size is set back before measuring;
        // otherwise a shorter text would stay small.
        txt->SetFontSize(size);
        const float width = txt->rectTransform()->rect().width;
        // Shrinks one step at a time until the text fits its rectangle, and stops at size 1 even
        // if it still does not.
        while (size > 1 && txt->preferredWidth() > width)
            txt->SetFontSize(--size);
    }

    engine::Image* icon = m_imgChangeUnit.get();
    // Without a special unit there is nothing to switch to, so the button is hidden and no spin is
    // started.
    if (!account->getItem(ED::ItemType::Unit, ED::ItemGrade::Special)) {
        if (icon)
            icon->gameObject()->SetActive(false);
        return;
    }
    if (icon) {
        icon->gameObject()->SetActive(true);
        // The icon shows the looks a press switches to.
        const cItemData* worn = account->getCurSelectItem(ED::ItemType::Unit);
        const bool bIsSpecial = worn && worn->m_nGrade == static_cast<int>(ED::ItemGrade::Special);
        icon->SetSprite(GLOBAL::getAtlas("Atlas_Main", bIsSpecial ? "icon_skin_normal" : "icon_skin_gut"));
    }
    // Each refresh replaces the running routine; otherwise repeated refreshes would stack several
    // spins. The wait also starts over.
    StopRoutine(m_coUnitChangeBtn);
    if (gameObject()->activeInHierarchy())
        m_coUnitChangeBtn = StartRoutine(coProcessUnitChangeBtnRotation());
}

// Never returns by itself: it runs until setRefresh replaces it or setEnable(false) stops all
// routines.
engine::Routine UI_Main::coProcessUnitChangeBtnRotation() {
    while (true) {
        co_await engine::Seconds(kOutlineSpinSeconds);
        if (engine::TweenRotation* tween = m_tweenRotUnitOutline.get()) {
            // A tween that has played to its end has to be rewound before it can play forward
            // again.
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}

void UI_Main::setText_Gold(int nGold) {
    if (m_scrTxt_Gold)
        m_scrTxt_Gold->setText(nGold);
}

void UI_Main::setEnable_Block(bool bIsEnable) {
    SetActive(m_goBlock.get(), bIsEnable);
}

void UI_Main::setEnable_Score(bool bIsEnable) {
    SetActive(m_goScoreRoot.get(), bIsEnable);
}

// The amount is read only when the button is switched on, so a changed reward shows after another
// call with true.
void UI_Main::setEnable_Ads(bool bIsEnable) {
    SetActive(m_goAdsBtn.get(), bIsEnable);
    if (bIsEnable && m_scrTxt_GetAdsGold) {
        const int nGold = GameFlow::Get().AdsGold();
        m_scrTxt_GetAdsGold->setText("+" + UiText::FormatNumber(nGold));
    }
}

void UI_Main::setEnable_AdsTimer(bool bIsEnable) {
    SetActive(m_goAdsTimer.get(), bIsEnable);
}

// Fractions are cut off, not rounded: 125.9 becomes 125 and gives "02:05". Minutes do not roll
// over into hours, so 6000 seconds give "100:00".
std::string UI_Main::FormatAdsTimer(float _fSecond) {
    const int s = static_cast<int>(_fSecond);
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void UI_Main::setAdsTimer(float _fSecond) {
    UiText* txt = m_scrTxt_AdsTimer.get();
    if (!txt)
        return;
    const std::string text = FormatAdsTimer(_fSecond);
    // Rebuilt every frame, laid out only when a second has gone by.
    if (txt->getTxtStr() != text)
        txt->setText(text);
}

// Entry 0 follows _bIsGoldIgnore alone, the others follow _bIsOff. With (true, true) just entry 0
// stays on; (false, true) shows every entry.
void UI_Main::setUiOff(bool _bIsOff, bool _bIsGoldIgnore) {
    for (size_t i = 0; i < m_goSortRoot.size(); ++i) {
        engine::GameObject* go = m_goSortRoot[i].get();
        if (!go)
            continue;
        go->SetActive(i == 0 ? _bIsGoldIgnore : !_bIsOff);
    }
}

void UI_Main::Event_InGameStart() {
    playClick();
    GameFlow::Get().setPlay_InGame();
}

void UI_Main::Event_Story() {
    playClick();
    GameFlow::Get().setPlay_Story();
}

void UI_Main::Event_Gallery() {
    playClick();
    GameFlow::Get().setPlay_MoveFade(nullptr, ED::FlowState::Gallery);
}

void UI_Main::Event_Option() {
    playClick();
    // The popup is started only if the manager hands one back.
    if (auto* popup = UIPopupMgr::Instance()->setShowPopup<Popup_Option>(PopupType::Option))
        popup->setPlay();
}

void UI_Main::Event_Leaderboard() {
    playClick();
    SocialController* social = SocialController::Instance();
    social->OpenLeaderboard(social->lb_best_score);
}

void UI_Main::Event_Achive() {
    playClick();
    SocialController::Instance()->OpenAchievement();
}

void UI_Main::Event_Ads() {
    GameFlow::Get().setPlay_Ads_Gold();
}

// Switches from the normal unit to the special one, and from anything else, including no unit, to
// the normal one. The account changes first, and the game flow is told only if that succeeded. The
// button's icon is not redrawn here but in setRefresh.
void UI_Main::Event_Change_Unit() {
    Account* account = Account::Instance();
    const cItemData* worn = account->getCurSelectItem(ED::ItemType::Unit);
    const ED::ItemGrade target = worn && worn->m_nGrade == static_cast<int>(ED::ItemGrade::Normal)
                                     ? ED::ItemGrade::Special
                                     : ED::ItemGrade::Normal;
    // A refused change ends here with a log line, before the click sound and with the current unit
    // kept in play.
    if (!account->setItemChange(ED::ItemType::Unit, target)) {
        engine::Debug::Log("{} Unit이 없습니다.", EnumName(target));
        return;
    }
    playClick();
    GameFlow::Get().setChangeUnit();
}
