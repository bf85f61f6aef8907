/*
 * Builds the leaderboard and achievements screens in code and registers a builder for each under
 * its prefab key. Both come from one function, whose flag picks the crown or the trophy, the kind
 * of row and the row height. The builder makes the frame, ribbon, scrolling list and close button,
 * and hands UI_GamesScreen pointers to the parts it works with. Only one row is built, switched
 * off, as the template; no scores or achievements are read here.
 */
#include <string>

#include "content/ToolkitContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LocalGamesService.h"
#include "game/services/UI_GamesScreen.h"

namespace content {

namespace {

using namespace engine;

// Shared by both row plates and the viewport, which is made 20 wider (800) so a plate never
// touches the clipped sides.
constexpr float kListWidth = 780.f;

// A leaderboard row: medal or rank, the score, the date.
GameObject* ScoreRow(Transform* list) {
    Image* plate = ui::Picture("Row", list, ui::Sprite("Atlas_Popup", "popup_row"), {}, {kListWidth, 170.f});
    // Held to the list's top centre, so a row keeps its distance from the top when the list's
    // height changes.
    plate->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    Image* medal =
        ui::Picture("Medal", plate->transform(), ui::Sprite("Atlas_Popup", "games_medal_1"), {-300.f, 2.f});
    medal->SetRaycastTarget(false);
    // Sits on the same spot as the medal, since a row is meant to show one or the other.
    ui::Label("Rank", plate->transform(), {120.f, 100.f}, {-300.f, 2.f}, 64, Color::FromBytes(150, 138, 120));
    // Spans -225 to 105 across the row; the date's box starts at 115, so the two cannot meet while
    // each keeps to its box.
    Text* score = ui::Label("Main", plate->transform(), {330.f, 110.f}, {-60.f, 2.f}, 72, ui::kInk);
    score->SetAlignment(TextAnchor::MiddleLeft);
    Text* date = ui::Label("Sub", plate->transform(), {250.f, 80.f}, {240.f, 0.f}, 38,
                           Color::FromBytes(150, 138, 120));
    date->SetAlignment(TextAnchor::MiddleRight);
    return plate->gameObject();
}

// An achievement row: trophy or lock, name, what it asks for, a gauge.
GameObject* AchievementRowObject(Transform* list) {
    Image* plate = ui::Picture("Row", list, ui::Sprite("Atlas_Popup", "popup_row"), {}, {kListWidth, 200.f});
    plate->rectTransform()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    Image* icon =
        ui::Picture("Icon", plate->transform(), ui::Sprite("Atlas_Popup", "games_lock"), {-300.f, 0.f});
    icon->SetRaycastTarget(false);
    Text* name = ui::Label("Main", plate->transform(), {540.f, 70.f}, {50.f, 50.f}, 48, ui::kInk);
    name->SetAlignment(TextAnchor::MiddleLeft);
    Text* info = ui::Label("Sub", plate->transform(), {540.f, 56.f}, {50.f, -6.f}, 34,
                           Color::FromBytes(150, 138, 120));
    info->SetAlignment(TextAnchor::MiddleLeft);
    // The gauge and its count share the row's last line: the track ends (at
    // 120) a clear gap before the count's box, which takes the rest of the row.
    Image* bg = ui::Picture("Gauge", plate->transform(), ui::Sprite("Atlas_Popup", "games_gauge_bg"),
                            {-45.f, -60.f}, {330.f, 40.f});
    bg->SetRaycastTarget(false);
    // As long as its track, so a full gauge covers the track from end to end.
    Image* fill = ui::Picture("GaugeFill", bg->transform(), ui::Sprite("Atlas_Popup", "games_gauge_fill"), {},
                              {330.f, 40.f});
    // A filled image is uncovered by its fill amount from one side, so progress needs no change to
    // the rectangle's size.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    // The box runs from 138 to 374, inside the plate's right edge at 390.
    Text* gauge = ui::Label("GaugeText", plate->transform(), {236.f, 50.f}, {256.f, -60.f}, 30, ui::kInk);
    gauge->SetAlignment(TextAnchor::MiddleRight);
    return plate->gameObject();
}

GameObject* BuildGamesScreen(const char* name, const char* ribbon, bool scores) {
    RectTransform* root = RectTransform::CreateObject(name);
    // Anchors on opposite corners with zero offsets make the root cover its whole parent, whatever
    // the screen's size.
    root->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    root->SetOffsetMin({0.f, 0.f});
    root->SetOffsetMax({0.f, 0.f});
    auto* screen = root->gameObject()->AddComponent<UI_GamesScreen>();

    Image* panel = ui::DialogFrame(root->transform(), {900.f, 1560.f}, {0.f, -20.f}, 0.7f);
    Transform* p = panel->transform();
    screen->m_txtTitle = ui::DialogRibbon(p, ribbon, 620.f);
    ui::Picture("Crown", p, ui::Sprite("Atlas_Popup", scores ? "games_crown" : "games_trophy"), {0.f, 860.f})
        ->SetRaycastTarget(false);

    const ui::ScrollList scrolling =
        ui::MakeScrollList(p, {kListWidth + 20.f, 1280.f}, {0.f, -20.f}, Color(1.f, 1.f, 1.f, 0.f));
    RectTransform* list = scrolling.list;
    screen->m_rectTrnList = list;

    GameObject* row = scores ? ScoreRow(list->transform()) : AchievementRowObject(list->transform());
    // The template stays hidden, so its placeholder medal or lock is not seen as a real row.
    row->SetActive(false);
    screen->m_goRowTemplate = row;
    // The plate's height plus a gap of 14: 170 gives 184, 200 gives 214. Change a plate's height
    // and this figure together.
    screen->m_fRowHeight = scores ? 184.f : 214.f;

    // A child of the frame and not of the list, so it neither scrolls nor is clipped.
    Text* empty = ui::Label("Empty", p, {720.f, 200.f}, {0.f, 200.f}, 48, Color::FromBytes(150, 138, 120));
    empty->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    screen->m_txtEmpty = empty;

    Image* close =
        ui::Picture("Close", p, ui::Sprite("Atlas_Main", "icon_close"), {400.f, 740.f}, {120.f, 120.f});
    close->gameObject()->AddComponent<Button>()->onClick().Subscribe(screen, &UI_GamesScreen::Event_Close);
    return root->gameObject();
}

}  // namespace

// The keys are LocalGamesService's own constants, so the names stay the same on both sides.
void RegisterGamesScreenPrefabs() {
    Prefabs::Register(LocalGamesService::kLeaderboardPrefab,
                      [] { return BuildGamesScreen("Games_Leaderboard", "popup_ribbon_purple", true); });
    Prefabs::Register(LocalGamesService::kAchievementsPrefab,
                      [] { return BuildGamesScreen("Games_Achievements", "popup_ribbon_blue", false); });
}

}  // namespace content
