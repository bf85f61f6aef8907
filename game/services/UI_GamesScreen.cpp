/*
 * Fills one list screen with either the best scores or the achievements. Both fill methods first
 * check the wiring, then set the title, size the list and write each row from the data they were
 * handed. Rows are copied from the template on demand and kept in m_listRow, so a later fill
 * reuses them and hides the surplus. Parts that the template lacks are skipped, while title, list
 * and template are required. Closing destroys the whole screen object.
 */
#include "game/services/UI_GamesScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/tables/TableData.h"
#include "game/toolkit/SoundMgr.h"

namespace {

// Gives null both when the row has no such child and when the child lacks the component, so
// callers test each part before using it.
template <typename T>
T* Part(engine::GameObject* row, const char* name) {
    engine::Transform* t = row->transform()->Find(name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

std::shared_ptr<engine::Sprite> popupSprite(const char* name) {
    // The atlas is requested before the lookup, so a caller need not have loaded it.
    GLOBAL::setAtlasLoad("Atlas_Popup");
    return GLOBAL::getAtlas("Atlas_Popup", name);
}

std::string Thousands(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three: for 10000
        // that is at i = 2, with three digits left, giving "10,000". The i > 0 test keeps 100000
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// The table's "{0}" replaced by the date; a text without it gets the date after it.
// What an achievement asks for, its goal written into the "{0}" of the text
// with separators, so that every language reads 10,000 where the goal is 10000.
std::string withGoal(std::string pattern, int64_t goal) {
    const size_t at = pattern.find("{0}");
    return at == std::string::npos ? pattern : pattern.replace(at, 3, Thousands(goal));
}

std::string withDate(std::string pattern, const std::string& date) {
    const size_t at = pattern.find("{0}");
    if (at == std::string::npos)
        return pattern + " " + date;
    return pattern.replace(at, 3, date);
}

}  // namespace

std::string UI_GamesScreen::text(const std::string& key) {
    // A key missing from the table is shown as itself, so the gap is visible on screen.
    return TableData::getStringData(key).value_or(key);
}

// Makes rows up to and including `index`. Making one can move the vector's storage, so a returned
// reference holds only until the next row is added.
UI_GamesScreen::RowParts& UI_GamesScreen::row(size_t index) {
    while (m_listRow.size() <= index) {
        engine::GameObject* go = engine::Instantiate(m_goRowTemplate.get(), m_rectTrnList->transform());
        RowParts parts;
        parts.go = go;
        parts.imgPlate = go->GetComponent<engine::Image>();
        parts.txtRank = Part<engine::Text>(go, "Rank");
        parts.imgMedal = Part<engine::Image>(go, "Medal");
        parts.txtMain = Part<engine::Text>(go, "Main");
        parts.txtSub = Part<engine::Text>(go, "Sub");
        parts.imgIcon = Part<engine::Image>(go, "Icon");
        parts.imgGaugeFill = Part<engine::Image>(go, "Gauge/GaugeFill");
        parts.txtGauge = Part<engine::Text>(go, "GaugeText");
        // The new row is not in the list yet, so the size is its own index. The half puts its
        // centre mid-slot: at a height of 190, row 0 sits at -95 and row 1 at -285.
        if (auto* rt = go->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({0.f, -(static_cast<float>(m_listRow.size()) + 0.5f) * m_fRowHeight});
        m_listRow.push_back(parts);
    }
    return m_listRow[std::min(index, m_listRow.size() - 1)];
}

bool UI_GamesScreen::IsWired() {
    // The screen is filled as soon as it is made, before it wakes: its
    // wiring is checked at the first fill, once.
    if (!m_bWiringChecked) {
        m_bWiringChecked = true;
        m_bWired = RequireReferences(
            {ENGINE_REF(m_txtTitle), ENGINE_REF(m_rectTrnList), ENGINE_REF(m_goRowTemplate)});
    }
    return m_bWired;
}

void UI_GamesScreen::setRowCount(size_t count) {
    // Asking for the last row makes all those before it too, so the fill loops that follow never
    // grow the list.
    if (count > 0)
        row(count - 1);
    for (size_t i = 0; i < m_listRow.size(); ++i) {
        // Also switches on the fresh copies, as the template they come from is hidden.
        if (m_listRow[i].go)
            m_listRow[i].go->SetActive(i < count);
    }
    // The list grows with its rows and keeps its width: 10 rows of 190 make it 1900 high.
    m_rectTrnList->SetSizeDelta({m_rectTrnList->sizeDelta().x, static_cast<float>(count) * m_fRowHeight});
    if (m_txtEmpty)
        m_txtEmpty->gameObject()->SetActive(count == 0);
}

void UI_GamesScreen::setPlayLeaderboard(const std::vector<LocalGamesService::Score>& scores) {
    if (!IsWired())
        return;
    m_txtTitle->SetText(text("Games_Leaderboard"));
    if (m_txtEmpty)
        m_txtEmpty->SetText(text("Games_NoScore"));
    setRowCount(scores.size());
    static constexpr const char* kMedals[] = {"games_medal_1", "games_medal_2", "games_medal_3"};
    for (size_t i = 0; i < scores.size(); ++i) {
        RowParts& r = row(i);
        // The best run sits on a gold plate.
        if (r.imgPlate)
            r.imgPlate->SetSprite(popupSprite(i == 0 ? "popup_row_gold" : "popup_row"));
        // The first three places show a medal and the others their number. Both parts are switched
        // on every fill, since a reused row keeps its earlier state.
        if (r.txtRank) {
            r.txtRank->SetText(std::to_string(i + 1));
            r.txtRank->gameObject()->SetActive(i >= 3);
        }
        if (r.imgMedal) {
            r.imgMedal->gameObject()->SetActive(i < 3);
            if (i < 3)
                r.imgMedal->SetSprite(popupSprite(kMedals[i]));
        }
        if (r.txtMain)
            r.txtMain->SetText(Thousands(scores[i].score));
        if (r.txtSub)
            r.txtSub->SetText(scores[i].date);
    }
}

void UI_GamesScreen::setPlayAchievements(const std::vector<AchievementRow>& rows) {
    if (!IsWired())
        return;
    m_txtTitle->SetText(text("Games_Achievements"));
    if (m_txtEmpty)
        m_txtEmpty->SetText("");
    setRowCount(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const AchievementRow& a = rows[i];
        RowParts& r = row(i);
        if (r.txtMain)
            r.txtMain->SetText(text(a.nameKey));
        // An earned achievement tells when it was earned, a locked one what it asks for.
        if (r.txtSub)
            r.txtSub->SetText(a.earned ? withDate(text("Games_Earned_On"), a.date)
                                       : withGoal(text(a.infoKey), a.goal));
        if (r.imgIcon) {
            r.imgIcon->SetSprite(popupSprite(a.earned ? "games_trophy" : "games_lock"));
        }
        // A goal below 1 counts as 1, which keeps the gauge's division valid.
        const int64_t goal = std::max<int64_t>(a.goal, 1);
        // Earned rows read as full whatever the counter says; others are held between 0 and the
        // goal. With a goal of 100, a count of 37 fills 0.37 and reads "37 / 100", and a count of
        // 120 stops at "100 / 100".
        const int64_t current = a.earned ? goal : std::clamp<int64_t>(a.current, 0, goal);
        if (r.imgGaugeFill)
            r.imgGaugeFill->SetFillAmount(static_cast<float>(current) / static_cast<float>(goal));
        if (r.txtGauge)
            r.txtGauge->SetText(fmt::format("{} / {}", Thousands(current), Thousands(goal)));
    }
}

void UI_GamesScreen::Event_Close() {
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::ButtonClick, 1.f, false);
    // Takes the whole screen object away rather than hiding it, so its rows go too and the next
    // opening needs a new instance.
    engine::Object::Destroy(gameObject());
}
