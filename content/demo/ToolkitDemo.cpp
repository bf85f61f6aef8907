/*
 * Registers scenes that show the game's own interface over a painted sky. Each scene starts from
 * the same base: tables, atlases and account are loaded, then the world, the canvas with its top
 * bar and menu, and the root for popups are built. The scene's own builder goes on from there,
 * opening a popup through the popup manager or loading a games screen from a prefab under the
 * canvas. In most of them this step runs inside a short language switch, which is undone before
 * the builder returns. One scene adds a screen transition stopped half-way.
 */
#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/demo/DemoScenes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/profile/Account.h"
#include "game/screens/Popup_Msg.h"
#include "game/screens/Popup_Notice.h"
#include "game/screens/Popup_Option.h"
#include "game/screens/UI_ImageFont.h"
#include "game/screens/UI_Menu.h"
#include "game/screens/UiText.h"
#include "game/services/LocalGamesService.h"
#include "game/services/UI_GamesScreen.h"
#include "game/tables/TableData.h"
#include "game/tables/TableMgr.h"
#include "game/toolkit/SceneMoveEffect.h"

namespace content {

namespace {

using namespace engine;
using world::Find;
using world::Place;

struct WorldAtlases {
    std::shared_ptr<SpriteAtlas> background = SpriteAtlas::Load("Atlas/Background Atlas");
    std::shared_ptr<SpriteAtlas> effects = SpriteAtlas::Load("Atlas/Effect Atlas");
    std::shared_ptr<SpriteAtlas> main = SpriteAtlas::Load("Atlas/Main Atlas");
};

// The main screen's sky behind everything: 1080 × 1920 pixels at 100 per unit.
void BuildWorld(const WorldAtlases& a) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    // Half the height of the view: 9.6 × 2 = 19.2 units, which is 1920 pixels at 100 per unit.
    cam->SetOrthographicSize(9.6f);
    cam->SetBackgroundColor(Color::FromBytes(120, 190, 235));

    // Without the strip the camera's background colour stands in for the sky.
    if (auto strip = Find(a.background, "bg_strip")) {
        // The sky zone of the strip (48–96 units from its bottom) fills the view.
        const Vector2 s = strip->size();
        // The factor 19.2 / 48 = 0.4 makes 48 strip units as tall as the view. The lower 48 units,
        // now 19.2 high, have to lie below it, so the strip's bottom goes to -9.6 - 19.2 = -28.8
        // and the zone runs from -9.6 to 9.6. The width becomes 11 units whatever the sprite's own
        // size, a little over the 10.8 in view.
        Place(strip, "Sky", {0.f, -9.6f - 48.f * 19.2f / 48.f, 5.f}, "Background", 0,
              {11.f / s.x, 19.2f / 48.f, 1.f});
    }
    // Sorting orders climb from 0 for the sky to 3 for the island while z falls from 5 to 2, so
    // both agree on what is in front.
    Place(Find(a.background, "bg_sun"), "Sun", {3.4f, 8.2f, 4.f}, "Background", 1, {0.8f, 0.8f, 1.f});
    Place(Find(a.background, "bg_cloud2"), "Cloud", {-3.6f, 6.9f, 3.f}, "Background", 2);
    auto* cloud = Place(Find(a.background, "bg_cloud4"), "Cloud", {3.9f, 1.2f, 3.f}, "Background", 2);
    cloud->SetAlpha(0.85f);
    Place(Find(a.background, "bg_cloud1"), "Cloud", {-3.2f, -2.6f, 3.f}, "Background", 2, {0.8f, 0.8f, 1.f});
    Place(Find(a.main, "main_island"), "Island", {0.f, -6.4f, 2.f}, "Background", 3);
}

// Coins and stars bursting from the best score, caught mid-flight.
void BuildCelebration(const WorldAtlases& a) {
    auto burst = [&](const char* name, const char* sprite, int count, float speed, Color tint) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetLocalPosition({3.4f, 1.7f, 0.f});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->sprite = Find(a.effects, sprite);
        ps->duration = 2.f;
        ps->looping = false;
        ps->rateOverTime = 0.f;
        // With the steady rate at 0 and looping off, this one burst at 0.05 seconds is all the
        // system sends out.
        ps->bursts = {{0.05f, count}};
        ps->shape = ParticleShape::Circle;
        ps->radius = 0.4f;
        ps->startSpeedMin = speed * 0.6f;
        ps->startSpeedMax = speed;
        ps->startLifetimeMin = 1.4f;
        ps->startLifetimeMax = 1.8f;
        ps->startSizeMin = 0.45f;
        ps->startSizeMax = 0.75f;
        ps->startRotationMin = -30.f;
        ps->startRotationMax = 30.f;
        ps->angularVelocityMin = -180.f;
        ps->angularVelocityMax = 180.f;
        ps->gravityModifier = 0.3f;
        ps->colorOverLifetimeStart = Color::white();
        ps->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
        ps->SetStartColor(tint);
        ps->SetSortingLayerName("Effect");
        return ps;
    };
    burst("Coins", "eff_coin0", 14, 3.8f, Color::white());
    burst("Stars", "eff_spark_star", 18, 4.6f, Color::FromBytes(255, 236, 140));
}

// An image font under `parent`: the template glyph, an optional icon, the alignment.
UI_ImageFont* ImageFont(const char* name, Transform* parent, ED::FontType font, ED::SortType sort,
                        float scale, const char* icon, const char* text) {
    RectTransform* holder = RectTransform::CreateObject(name, parent);
    auto* imageFont = holder->gameObject()->AddComponent<UI_ImageFont>();
    // The template is the font's zero; its sprite is named after the font type with _0 added, so a
    // renamed enum value needs its sprite renamed too.
    Image* base = ui::Picture("Base", holder->transform(),
                              ui::Sprite(UI_ImageFont::kAtlas, std::string(EnumName(font)) + "_0"));
    imageFont->m_imgBase = base;
    // Without an icon the field keeps its default, as for the best score.
    if (icon) {
        Image* iconImg = ui::Picture("Icon", holder->transform(), ui::Sprite("Atlas_Main", icon));
        iconImg->transform()->SetLocalScale({0.8f, 0.8f, 1.f});
        imageFont->m_rectTrnFrontIcon = iconImg->rectTransform();
    }
    imageFont->m_eFontType = font;
    imageFont->m_eSortType = sort;
    imageFont->m_fIconAddIntervalX = 10.f;
    imageFont->setSize(scale);
    imageFont->setUp();
    imageFont->setText(text);
    return imageFont;
}

// The screen behind the popup: a top bar whose three numbers show the three
// alignments (the gold hugs the left edge, the best score sits in the middle,
// the gold video's countdown hugs the right edge), and the player's gold in
// plain text with its coin kept in front.
void BuildScreen(Transform* canvas) {
    Image* bar =
        ui::Picture("Top Bar", canvas, ui::Sprite("Atlas_Main", "bg_02"), {0.f, -100.f}, {1040.f, 160.f});
    bar->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    RectTransform* row = ui::Stretch("Row", bar->transform(), 0.f);
    // Insets of 70 on the left and 40 on the right leave 930 of the bar's 1040 for the three
    // numbers.
    row->SetOffsetMin({70.f, 0.f});
    row->SetOffsetMax({-40.f, 0.f});
    ImageFont("Gold", row->transform(), ED::FontType::num2, ED::SortType::Left, 0.62f, "icon_coin", "1,250");
    ImageFont("Best", row->transform(), ED::FontType::num1, ED::SortType::Center, 0.6f, nullptr, "768");
    ImageFont("Video", row->transform(), ED::FontType::num4, ED::SortType::Right, 0.62f, "icon_video",
              "29:59");

    Image* plate = ui::Picture("Piece Plate", canvas, ui::Sprite("Atlas_Main", "bg_02"), {345.f, -790.f},
                               {300.f, 100.f});
    plate->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    plate->SetColor(Color(1.f, 1.f, 1.f, 0.85f));
    Image* pcoin = ui::Picture("Piece Coin", plate->transform(), ui::Sprite("Atlas_Main", "icon_pcoin"));
    pcoin->transform()->SetLocalScale({0.62f, 0.62f, 1.f});
    Text* pieceTxt = ui::Label("Pieces", plate->transform(), {190.f, 90.f}, {45.f, 3.f}, 50, Color::white());
    pieceTxt->SetAlignment(TextAnchor::MiddleLeft);
    auto* pieces = pieceTxt->gameObject()->AddComponent<UiText>();
    // The coin was made without a position; the text gets its rectangle and the gap, and the
    // number is set after both.
    pieces->m_rectTrnIcon = pcoin->rectTransform();
    pieces->m_fIconInterval = 8.f;
    pieces->m_bIsShrink = true;
    pieces->setText(1500);
}

// Holds the transition still half-way through its clip.
void FreezeHalfway(SceneMoveEffect* effect) {
    // Started first and stopped afterwards: playing it later could put back the time and speed set
    // below.
    effect->setUp();
    effect->setPlay(SceneMoveEffect::PlayType::Play, nullptr);
    if (!effect->m_anim)
        return;
    if (AnimationState* state = (*effect->m_anim)[SceneMoveEffect::kClipName]) {
        // Both are needed: the time picks the middle, 0.5 for a one-second clip, and the zero
        // speed keeps it there.
        state->SetTime(state->length() * 0.5f);
        state->speed = 0.f;
    }
}

// The menu bar along the bottom edge: five buttons, the play one raised.
UI_Menu* BuildMenuBar(Transform* canvas) {
    RectTransform* bar = ui::Rect("Menu", canvas, {1080.f, 420.f}, {0.f, 250.f}, {0.5f, 0.f});
    auto* menu = bar->gameObject()->AddComponent<UI_Menu>();
    // A null icon marks the play button, which has a single picture instead of icon and label, and
    // so has no text key either.
    struct Entry {
        const char* name;
        const char* icon;
        const char* key;
        void (UI_Menu::*handler)();
    };
    // The row number is also the button's index in the menu, so the order matters and there must
    // be UI_Menu::kCount rows.
    static constexpr Entry kEntries[] = {
        {"Story", "icon_story", "Menu_Story", &UI_Menu::Event_Story},
        {"Gallery", "icon_gallery", "Menu_Gallery", &UI_Menu::Event_Gallery},
        {"InGame", nullptr, nullptr, &UI_Menu::Event_InGame_Start},
        {"Gacha", "icon_video", "Menu_Gacha", &UI_Menu::Event_Gacha},
        {"Inventory", "icon_skin_normal", "Menu_Inventory", &UI_Menu::Event_Inventory},
    };
    for (int i = 0; i < UI_Menu::kCount; ++i) {
        const Entry& e = kEntries[i];
        Image* button =
            ui::Picture(e.name, bar->transform(), ui::Sprite("Atlas_Main", "bg_02"), {}, {198.f, 346.f});
        button->gameObject()->AddComponent<Button>()->onClick().Subscribe(menu, e.handler);
        menu->m_rectTrnBtn[i] = button->rectTransform();
        if (!e.icon) {
            Image* go =
                ui::Picture("Icon", button->transform(), ui::Sprite("Atlas_Main", "go_eng"), {0.f, 10.f});
            // The picture lies over the button; left as a target, it could take the clicks meant
            // for it.
            go->SetRaycastTarget(false);
            menu->m_imgInGameIcon = go;
            continue;
        }
        Image* icon = ui::Picture("Icon", button->transform(), ui::Sprite("Atlas_Main", e.icon), {0.f, 30.f});
        icon->SetRaycastTarget(false);
        Text* label =
            ui::Label("Label", button->transform(), {180.f, 60.f}, {0.f, -90.f}, 38, Color::white());
        // A key missing from the table is shown as it is, so the label would read Menu_Story.
        label->SetText(TableData::getStringData(e.key).value_or(e.key));
    }
    // Runs after the loop, when the menu holds all its button rectangles and the play icon.
    menu->setUp();
    return menu;
}

// The interface root of every demo: the screen behind the popups and the menu bar.
Transform* BuildDemoBase() {
    // Launched on its own, as a scene started directly: tables, atlases, account.
    TableMgr::Instance()->setUp();
    // Loading comes before building: the menu looks up its labels in the tables as it is made.
    GLOBAL::loadAtlas();
    Account::Instance()->setLoad();
    const WorldAtlases atlases;
    BuildWorld(atlases);
    BuildCelebration(atlases);

    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<CanvasScaler>();
    canvasRt->gameObject()->AddComponent<Canvas>();
    BuildScreen(canvasRt->transform());
    BuildMenuBar(canvasRt->transform());
    // Added last, so popups come after the screen and the menu among the canvas's children and are
    // drawn over them.
    ui::PopupRoot(canvasRt->transform());
    return canvasRt->transform();
}

// Shown in a language for the picture only: the player's own choice is put
// back at once (the texts keep the words they were given).
template <typename Show>
void InLanguage(ED::LanguageType eType, Show show) {
    // The old language returns only once the callback has, so the callback must look up its texts
    // before returning and must not throw.
    Account* account = Account::Instance();
    const ED::LanguageType before = account->LANGUAGE();
    account->setLanguage(eType);
    show();
    account->setLanguage(before);
}

// The base is built outside the switch, so the menu keeps the player's language and only the popup
// takes the given one.
void BuildOptionDemo(ED::LanguageType eType, bool bIsLanguagePage) {
    BuildDemoBase();
    InLanguage(eType, [bIsLanguagePage] {
        if (auto* option = UIPopupMgr::Instance()->setShowPopup<Popup_Option>(PopupType::Option)) {
            option->setPlay();
            if (bIsLanguagePage)
                option->setUp_Page(Popup_Option::PageType::Language);
        }
    });
}

// The callback ignores the answer, so choosing OK runs nothing of this demo's own. The popup gets
// a text key, not the words.
void BuildQuitDemo() {
    BuildDemoBase();
    InLanguage(ED::LanguageType::English, [] {
        if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg))
            msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel, [](bool) {});
    });
}

void BuildNoticeDemo() {
    BuildDemoBase();
    InLanguage(ED::LanguageType::English, [] {
        if (auto* notice = UIPopupMgr::Instance()->setShowPopup<Popup_Notice>(PopupType::Notice))
            notice->setPlay();
    });
}

// The games screens with a player's worth of runs, drawn without a service:
// a demo writes nothing into the data folder.
void BuildLeaderboardDemo() {
    // Kept as the parent for the prefab, which is loaded straight under the canvas and not through
    // the popup manager.
    Transform* canvas = BuildDemoBase();
    InLanguage(ED::LanguageType::English, [canvas] {
        GameObject* go = GLOBAL::getObjectLoad(LocalGamesService::kLeaderboardPrefab, canvas->gameObject());
        // The rows are written in falling order of score, 1284 down to 377, not of date.
        if (auto* screen = go ? go->GetComponent<UI_GamesScreen>() : nullptr)
            screen->setPlayLeaderboard({{1284, "2026.12.21"},
                                        {1102, "2026.12.24"},
                                        {967, "2026.12.20"},
                                        {815, "2026.12.22"},
                                        {640, "2026.12.19"},
                                        {512, "2026.12.24"},
                                        {377, "2026.12.18"}});
    });
}

// Progress and the reached flag are written by hand and have to agree: 3 of 3 is marked reached,
// 42 of 100 is not.
void BuildAchievementsDemo() {
    Transform* canvas = BuildDemoBase();
    InLanguage(ED::LanguageType::English, [canvas] {
        GameObject* go = GLOBAL::getObjectLoad(LocalGamesService::kAchievementsPrefab, canvas->gameObject());
        if (auto* screen = go ? go->GetComponent<UI_GamesScreen>() : nullptr)
            screen->setPlayAchievements(
                {{"Ach_3Play", "Ach_3Play_Info", true, "2026.12.18", 3, 3},
                 {"Ach_100Play", "Ach_100Play_Info", false, "", 42, 100},
                 {"Ach_10000Accu", "Ach_10000Accu_Info", false, "", 7310, 10000},
                 {"Ach_1000Score", "Ach_1000Score_Info", true, "2026.12.21", 1000, 1000},
                 {"Ach_1Picture", "Ach_1Picture_Info", false, "", 0, 1}});
    });
}

// Opens its popup with no language switch, so it is the one scene whose popup uses the player's
// own language.
void BuildToolkitDemo() {
    BuildDemoBase();

    // The quit question over the screen, a little above the middle so the
    // transition coming up from below leaves it readable.
    if (auto* msg = UIPopupMgr::Instance()->setShowPopup<Popup_Msg>(PopupType::Msg)) {
        msg->setPlay("Sys_Game_Exit", ED::PopupMsgType::Btn_Two_Ok_Cancel, [](bool) {});
        // Panel and Dim are found by name under the popup; if one is renamed, its change is
        // skipped without a word.
        if (Transform* panel = msg->transform()->Find("Panel"))
            if (auto* rt = panel->gameObject()->GetComponent<RectTransform>())
                rt->SetAnchoredPosition({0.f, 470.f});
        // A lighter dim than in play, so the screen behind stays readable here.
        if (Transform* dim = msg->transform()->Find("Dim"))
            if (auto* img = dim->gameObject()->GetComponent<Image>())
                img->SetAlpha(0.4f);
    }

    if (GameObject* wipe = Prefabs::Instantiate("[Prefab]/SceneMoveEffect"))
        if (auto* effect = wipe->GetComponent<SceneMoveEffect>())
            FreezeHalfway(effect);
}

}  // namespace

// Only stores a builder per name; tables, atlases and objects are loaded when a scene's builder
// runs.
void RegisterToolkitDemo() {
    SceneManager::RegisterScene("ToolkitDemo", [](Scene&) { BuildToolkitDemo(); });
    SceneManager::RegisterScene("PopupDemo_Option_Japanese",
                                [](Scene&) { BuildOptionDemo(ED::LanguageType::Japanese, false); });
    SceneManager::RegisterScene("PopupDemo_Option_English",
                                [](Scene&) { BuildOptionDemo(ED::LanguageType::English, false); });
    SceneManager::RegisterScene("PopupDemo_Option_Korean",
                                [](Scene&) { BuildOptionDemo(ED::LanguageType::Korean, false); });
    SceneManager::RegisterScene("PopupDemo_Languages",
                                [](Scene&) { BuildOptionDemo(ED::LanguageType::China_T, true); });
    SceneManager::RegisterScene("PopupDemo_Quit", [](Scene&) { BuildQuitDemo(); });
    SceneManager::RegisterScene("PopupDemo_Notice", [](Scene&) { BuildNoticeDemo(); });
    SceneManager::RegisterScene("PopupDemo_Leaderboard", [](Scene&) { BuildLeaderboardDemo(); });
    SceneManager::RegisterScene("PopupDemo_Achievements", [](Scene&) { BuildAchievementsDemo(); });
}

}  // namespace content
