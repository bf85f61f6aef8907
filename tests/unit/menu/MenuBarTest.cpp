/*
 * Checks a five-button menu bar whose current entry is wider, taller and raised. setPlayMenu
 * applies a layout at once, setFlow slides to it over several frames, and both must end on the
 * matching row of kLayouts. The fixture hands bare buttons to the menu and calls setUp last.
 * setFlow changes the entry and backgrounds immediately, while IsChanging stays true until
 * positions and sizes have settled.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/profile/Account.h"
#include "game/screens/UI_Menu.h"

using namespace engine;
using Menu = UI_Menu::MenuType;

namespace {

class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        const char* assets = std::getenv("SKYHOP_ASSETS");
        if (!assets)
            GTEST_SKIP() << "SKYHOP_ASSETS is not set";
        Resources::SetRoot(assets);
        GLOBAL::loadAtlas();
        Account::Instance()->setLanguage(ED::LanguageType::English);
        RectTransform* bar = RectTransform::CreateObject("Menu");
        menu = bar->gameObject()->AddComponent<UI_Menu>();
        // The button slots are filled before setUp runs. m_imgBtn is not assigned here, so the
        // menu itself must find each button's Image.
        for (int i = 0; i < UI_Menu::kCount; ++i) {
            RectTransform* button = RectTransform::CreateObject("Button", bar->transform());
            button->gameObject()->AddComponent<Image>();
            menu->m_rectTrnBtn[i] = button;
        }
        RectTransform* icon = RectTransform::CreateObject("Icon", menu->m_rectTrnBtn[2]->transform());
        menu->m_imgInGameIcon = icon->gameObject()->AddComponent<Image>();
        menu->setUp();
    }
    void TearDown() override { Engine::Reset(); }

    std::array<float, 5> Xs() const {
        std::array<float, 5> out{};
        for (int i = 0; i < 5; ++i)
            out[i] = menu->m_rectTrnBtn[i]->anchoredPosition().x;
        return out;
    }
    static void Frame(double seconds = 1.0 / 60.0) { Engine::Frame(seconds); }
    std::string IconName() const { return menu->m_imgInGameIcon->sprite()->name(); }

    UI_Menu* menu = nullptr;
};

struct LayoutCase {
    Menu current;
    std::array<float, 5> x;
};
// Rows follow the enum's order, so later tests index them by entry. Neighbours sit (288 + 198) / 2
// = 243 apart beside the current button and 198 apart elsewhere; the widths add up to 288 + 4 ×
// 198 = 1080, the screen's width.
const LayoutCase kLayouts[] = {
    {Menu::Story, {-395, -152, 46, 244, 442}},      {Menu::Gallery, {-440, -197, 46, 244, 442}},
    {Menu::InGame, {-440, -242, 1, 244, 442}},      {Menu::Gacha, {-440, -242, -44, 199, 442}},
    {Menu::Inventory, {-440, -242, -44, 154, 397}},
};

}  // namespace

TEST_F(MenuBarTest, EveryEntryPlacesTheRowAsTheTableSays) {
    for (const LayoutCase& c : kLayouts) {
        menu->setPlayMenu(c.current);
        // No frame runs between the call and this check, so the placement must be immediate.
        EXPECT_EQ(Xs(), c.x) << static_cast<int>(c.current);
        for (int i = 0; i < 5; ++i) {
            const bool current = i == static_cast<int>(c.current);
            RectTransform* rt = menu->m_rectTrnBtn[i].get();
            EXPECT_EQ(rt->anchoredPosition().y, current ? 60.f : 0.f);
            EXPECT_EQ(rt->sizeDelta(), current ? Vector2(288.f, 404.f) : Vector2(198.f, 346.f));
            EXPECT_EQ(menu->m_imgBtn[i]->sprite()->name(), current ? "bg_01" : "bg_02");
        }
    }
}

TEST_F(MenuBarTest, ThePlayIconIsTheGoSignOfThePlayersLanguage) {
    const std::pair<ED::LanguageType, const char*> cases[] = {{ED::LanguageType::Korean, "go_eng"},
                                                              {ED::LanguageType::Japanese, "go_eng"},
                                                              {ED::LanguageType::English, "go_eng"},
                                                              {ED::LanguageType::China_S, "go_cns"},
                                                              {ED::LanguageType::China_T, "go_cnt"}};
    for (const auto& [language, sprite] : cases) {
        Account::Instance()->setLanguage(language);
        // The refresh alone must pick up the new language; the current entry is still the play one
        // that setUp leaves.
        menu->setRefresh();
        EXPECT_EQ(IconName(), sprite) << EnumName(language);
        // The icon takes its new sprite's own size, so a swap cannot keep the previous sprite's
        // dimensions.
        EXPECT_EQ(menu->m_imgInGameIcon->rectTransform()->sizeDelta(), menu->m_imgInGameIcon->nativeSize());
    }
    // Away from the play entry the icon is a coin, even with the loop's last language, China_T,
    // still set.
    menu->setPlayMenu(Menu::Gallery);
    EXPECT_EQ(IconName(), "icon_coin");
}

TEST_F(MenuBarTest, ASlideLastsItsTimeThenSnapsAndHandlersWaitForIt) {
    menu->setFlow(Menu::InGame);  // the current entry: nothing starts
    EXPECT_FALSE(menu->IsChanging());

    menu->setFlow(Menu::Inventory);
    EXPECT_TRUE(menu->IsChanging());
    EXPECT_EQ(menu->m_eMenu, Menu::Inventory);
    // The backgrounds switch at once; the sizes are left to the slide.
    EXPECT_EQ(menu->m_imgBtn[4]->sprite()->name(), "bg_01");
    EXPECT_EQ(menu->m_rectTrnBtn[4]->sizeDelta(), Vector2(198.f, 346.f));
    // Button 0 does not move (its target is where it is) yet still takes the whole time.
    Frame(0.04);
    Frame(0.04);
    EXPECT_TRUE(menu->IsChanging());
    // Two frames make 0.08 s, inside the slide, so button 4 must be strictly between its old x,
    // 442, and its target, 397.
    const float midway = menu->m_rectTrnBtn[4]->anchoredPosition().x;
    EXPECT_LT(midway, 442.f);
    EXPECT_GT(midway, 397.f);
    // A handler while it slides is ignored.
    menu->Event_Story();
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::None);
    // Four more bring the total to 0.24 s, enough for the slide to end and put the exact values in
    // place.
    for (int i = 0; i < 4; ++i)
        Frame(0.04);
    EXPECT_FALSE(menu->IsChanging());
    EXPECT_EQ(Xs(), kLayouts[4].x);
    EXPECT_EQ(menu->m_rectTrnBtn[4]->anchoredPosition().y, 60.f);
    EXPECT_EQ(menu->m_rectTrnBtn[4]->sizeDelta(), Vector2(288.f, 404.f));
    EXPECT_EQ(menu->m_rectTrnBtn[2]->sizeDelta(), Vector2(198.f, 346.f));
}

TEST_F(MenuBarTest, ANewChangeTakesOverFromOneStillSliding) {
    menu->setFlow(Menu::Story);
    // The Story slide is under way when the next change comes; if it kept running beside the new
    // one, the final row could mix the two.
    Frame(0.03);
    menu->setFlow(Menu::Gacha);
    for (int i = 0; i < 10; ++i)
        Frame(0.03);
    EXPECT_FALSE(menu->IsChanging());
    EXPECT_EQ(Xs(), kLayouts[3].x);
}
