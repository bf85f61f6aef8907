#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/LocalGamesService.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The desktop games service's own screens over the game: the top scores with
// their dates, or the achievements with their earned or locked state and
// progress. Rows are copies of a template row laid out down a scroll list.
class UI_GamesScreen : public engine::Behaviour {
public:
    struct AchievementRow {
        std::string nameKey;
        std::string infoKey;
        bool earned = false;
        std::string date;
        int64_t current = 0;
        int64_t goal = 1;
    };
    // One row's parts, found in the template by name.
    struct RowParts {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::Image> imgPlate;
        engine::Ref<engine::Text> txtRank;
        engine::Ref<engine::Image> imgMedal;
        engine::Ref<engine::Text> txtMain;
        engine::Ref<engine::Text> txtSub;
        engine::Ref<engine::Image> imgIcon;
        engine::Ref<engine::Image> imgGaugeFill;
        engine::Ref<engine::Text> txtGauge;
    };

    UI_GamesScreen() = default;
    UI_GamesScreen(const UI_GamesScreen& other) = default;

    engine::Ref<engine::Text> m_txtTitle;
    // Shown when there is nothing to list yet.
    engine::Ref<engine::Text> m_txtEmpty;
    engine::Ref<engine::RectTransform> m_rectTrnList;
    // The hidden row that every row copies.
    engine::Ref<engine::GameObject> m_goRowTemplate;
    float m_fRowHeight = 190.f;
    std::vector<RowParts> m_listRow;

    void setPlayLeaderboard(const std::vector<LocalGamesService::Score>& scores);
    void setPlayAchievements(const std::vector<AchievementRow>& rows);
    void Event_Close();

private:
    RowParts& row(size_t index);
    void setRowCount(size_t count);
    static std::string text(const std::string& key);
    // Every reference the prefab must set is set; a failed check names the
    // missing ones and switches the screen off.
    bool IsWired();
    bool m_bWiringChecked = false;
    bool m_bWired = false;
};
