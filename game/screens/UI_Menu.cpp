/*
 * Lays out a row of menu buttons and animates it when the current entry changes. getPosition and
 * getSize compute the target layout, which setPlayMenu applies at once and setFlow reaches through
 * coPlayMenu, with one coProcessChange routine per button. Those routines report back through
 * m_bIsAnim, while m_coMenuChange marks the whole change as running. The button events don't move
 * the row: they ask GameFlow for another screen or for a run, and are ignored during a change.
 * setUp has to come first, since it gathers the backgrounds that setMenuSize repaints.
 */
#include "game/screens/UI_Menu.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/profile/Account.h"

namespace {

// A step toward the target that never passes it.
float MoveTowards(float current, float target, float maxDelta) {
    // Close enough to land exactly: from 190 toward 198 with a step of 18 the result is 198, not
    // 208.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The play entry has no case of its own and, like End, falls to Main.
ED::FlowState FlowOf(UI_Menu::MenuType eType) {
    switch (eType) {
        case UI_Menu::MenuType::Story:
            return ED::FlowState::Story;
        case UI_Menu::MenuType::Gallery:
            return ED::FlowState::Gallery;
        case UI_Menu::MenuType::Gacha:
            return ED::FlowState::Gacha;
        case UI_Menu::MenuType::Inventory:
            return ED::FlowState::Inventory;
        default:
            return ED::FlowState::Main;
    }
}

}  // namespace

// Adds up the steps from the first button. A wide step is half of each width, 144 + 99 = 243, so
// neighbours meet edge to edge. With InGame current, x runs -440, -242, 1, 244, 442; with Story
// current it runs -395, -152, 46, 244, 442.
engine::Vector2 UI_Menu::getPosition(int index, MenuType current) {
    const int c = static_cast<int>(current);
    float x = c == 0 ? kFirstXCurrent : kFirstX;
    for (int i = 1; i <= index; ++i)
        x += (i == c || i == c + 1) ? kStepWide : kStepNarrow;
    return {x, index == c ? kYCurrent : kYOther};
}

engine::Vector2 UI_Menu::getSize(int index, MenuType current) {
    return index == static_cast<int>(current) ? kSizeCurrent : kSizeOther;
}

void UI_Menu::setUp() {
    // The bar's wiring, checked where it is first used.
    bool buttons = true;
    for (const auto& rect : m_rectTrnBtn)
        buttons = buttons && static_cast<bool>(rect);
    // A missing reference ends the set-up here, with no backgrounds gathered and the row not
    // placed.
    if (!RequireReferences({ENGINE_REF(buttons), ENGINE_REF(m_imgInGameIcon)}))
        return;
    // Has to precede setPlayMenu, because setMenuSize skips a button whose image is still empty.
    for (int i = 0; i < kCount; ++i)
        m_imgBtn[i] =
            m_rectTrnBtn[i] ? m_rectTrnBtn[i]->gameObject()->GetComponent<engine::Image>() : nullptr;
    setPlayMenu(MenuType::InGame);
}

void UI_Menu::setPlayMenu(MenuType eType) {
    m_eMenu = eType;
    setMenuIcon(eType);
    setMenuSize(eType, true, true);
    for (int i = 0; i < kCount; ++i) {
        if (m_rectTrnBtn[i])
            m_rectTrnBtn[i]->SetAnchoredPosition(getPosition(i, eType));
    }
}

void UI_Menu::setRefresh() {
    setMenuIcon(m_eMenu);
}

void UI_Menu::setMenuIcon(MenuType eType) {
    if (!m_imgInGameIcon)
        return;
    const char* name = "icon_coin";
    if (eType == MenuType::InGame) {
        switch (Account::Instance()->LANGUAGE()) {
            case ED::LanguageType::China_S:
                name = "go_cns";
                break;
            case ED::LanguageType::China_T:
                name = "go_cnt";
                break;
            default:
                name = "go_eng";
                break;
        }
    }
    m_imgInGameIcon->SetSprite(GLOBAL::getAtlas("Atlas_Main", name));
    // Follows the sprite change because the size is taken from the sprite now shown.
    m_imgInGameIcon->SetNativeSize();
}

void UI_Menu::setMenuSize(MenuType eType, bool bIsBgChange, bool bIsSizeChange) {
    for (int i = 0; i < kCount; ++i) {
        const bool current = i == static_cast<int>(eType);
        if (bIsSizeChange && m_rectTrnBtn[i])
            m_rectTrnBtn[i]->SetSizeDelta(getSize(i, eType));
        if (bIsBgChange && m_imgBtn[i])
            m_imgBtn[i]->SetSprite(GLOBAL::getAtlas("Atlas_Main", current ? "bg_01" : "bg_02"));
    }
}

bool UI_Menu::IsChanging() const {
    return IsRoutineRunning(m_coMenuChange);
}

void UI_Menu::setFlow(MenuType eType) {
    if (eType == m_eMenu)
        return;
    // A new change takes over from one still sliding.
    StopRoutine(m_coMenuChange);
    // The slides are routines of their own; one left running would keep pulling its button toward
    // the old layout.
    for (auto& slide : m_coSlide)
        StopRoutine(slide);
    m_coMenuChange = StartRoutine(coPlayMenu(eType));
}

engine::Routine UI_Menu::coPlayMenu(MenuType eType) {
    m_eMenu = eType;
    setMenuIcon(eType);
    // Only the backgrounds switch at once; the sizes are left to the slides.
    setMenuSize(eType, true, false);
    for (int i = 0; i < kCount; ++i) {
        // Raised before the slide starts: set afterwards, it could overwrite the flag of a slide
        // that ended at once, and the wait below would not finish.
        m_bIsAnim[i] = true;
        if (m_rectTrnBtn[i])
            m_coSlide[i] =
                StartRoutine(coProcessChange(i, m_rectTrnBtn[i], getPosition(i, eType), getSize(i, eType)));
        else
            m_bIsAnim[i] = false;
    }
    while (std::any_of(m_bIsAnim.begin(), m_bIsAnim.end(), [](bool b) { return b; }))
        co_await engine::NextFrame();
    co_await engine::NextFrame();
    m_coMenuChange = {};
}

engine::Routine UI_Menu::coProcessChange(int index, engine::Ref<engine::RectTransform> rect,
                                         engine::Vector2 position, engine::Vector2 size) {
    if (!rect) {
        m_bIsAnim[index] = false;
        co_return;
    }
    // One speed per axis, so every value arrives at the same moment.
    const engine::Vector2 startPos = rect->anchoredPosition();
    const engine::Vector2 startSize = rect->sizeDelta();
    const float time = m_fMenuChangeTime;
    // Measured from where the button stands now, so a change that interrupts another goes on
    // without a jump. Growing from 198 to 288 wide in 0.1 seconds gives 900 units per second, or
    // 18 in a frame of 0.02 seconds. A time of zero gives speed 0 instead of a division by zero,
    // and the first pass of the loop then snaps to the target.
    const float posSpeedX = time > 0.f ? std::fabs(startPos.x - position.x) / time : 0.f;
    const float posSpeedY = time > 0.f ? std::fabs(startPos.y - position.y) / time : 0.f;
    const float sizeSpeedX = time > 0.f ? std::fabs(startSize.x - size.x) / time : 0.f;
    const float sizeSpeedY = time > 0.f ? std::fabs(startSize.y - size.y) / time : 0.f;
    float remain = time;
    co_await engine::NextFrame();
    while (rect) {
        const float dt = engine::Time::deltaTime();
        const engine::Vector2 p = rect->anchoredPosition();
        const engine::Vector2 s = rect->sizeDelta();
        rect->SetSizeDelta(
            {MoveTowards(s.x, size.x, sizeSpeedX * dt), MoveTowards(s.y, size.y, sizeSpeedY * dt)});
        rect->SetAnchoredPosition(
            {MoveTowards(p.x, position.x, posSpeedX * dt), MoveTowards(p.y, position.y, posSpeedY * dt)});
        remain -= dt;
        if (remain <= 0.f) {
            // Sets the exact targets, whatever rounding the summed steps have left.
            rect->SetAnchoredPosition(position);
            rect->SetSizeDelta(size);
            break;
        }
        co_await engine::NextFrame();
    }
    // Also reached when the button disappears in mid-slide, so coPlayMenu doesn't wait for it
    // forever.
    m_bIsAnim[index] = false;
}

void UI_Menu::requestFlow(MenuType eType) {
    if (IsChanging() || m_eMenu == eType)
        return;
    // Only the screen change is requested; m_eMenu and the layout stay as they are until setFlow
    // or setPlayMenu is called.
    GameFlow::Get().setFlow(FlowOf(eType), nullptr);
}

void UI_Menu::Event_Story() {
    requestFlow(MenuType::Story);
}

void UI_Menu::Event_Gallery() {
    requestFlow(MenuType::Gallery);
}

void UI_Menu::Event_Gacha() {
    requestFlow(MenuType::Gacha);
}

void UI_Menu::Event_Inventory() {
    requestFlow(MenuType::Inventory);
}

void UI_Menu::Event_InGame_Start() {
    if (IsChanging())
        return;
    // On the main screen the play entry starts a run the way the screen's own
    // play button does; from any other screen it first leads back there.
    if (GLOBAL::eFlowState == ED::FlowState::Main) {
        if (GameFlow::Get().HasMainScreen())
            GameFlow::Get().setPlay_InGame();
        else
            engine::Debug::LogWarning("UI_Menu: a run starts from the main scene, which is not loaded");
        return;
    }
    GameFlow::Get().setFlow(ED::FlowState::Main, nullptr);
}
