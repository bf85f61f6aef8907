#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/base/ED.h"
#include "game/play/BoxPatternData.h"

// Decides how fast each box slides in and how long the stack waits for the
// next one. A base rule speeds up with the run's grade; now and then a
// pattern takes over for a few boxes and nudges each one's speed or pause, so
// the rhythm never settles. The state lives for the whole process: a pattern
// still under way when a run ends carries on into the next run.
//
// The spawner calls, per box: GetBoxMoveSpeed (the new box), AddCount,
// SetPattern, then GetBoxRespwanTime (the pause after it). So a pattern picked
// at box k shapes the pause after k and the speed of k+1 with position 0, and
// so on up to its last position.
class BoxPattern {
public:
    // The one instance, made and initialised on first use.
    static BoxPattern* Instance();
    // Drops the instance so the next Instance starts afresh (tests, shutdown).
    static void Release();

    // An instance with no rows yet; Init fills them. Instance is the one the game uses.
    BoxPattern() = default;

    // The 25 pattern rows, every one allowed at every grade.
    void Init();
    // A box of the pattern under way has been spawned.
    void AddCount();
    // Maybe starts a pattern, by grade and the run's perfect landings in a row.
    void SetPattern(int m_grade, int m_perfectCnt);
    // Speed of a new box in units per fixed step.
    float GetBoxMoveSpeed(int m_grade);
    // Seconds before the next box.
    float GetBoxRespwanTime(int m_grade);
    // A pattern is under way and not finished.
    bool IsPattern() const;
    // The row of that pattern, or none.
    std::optional<BoxPatternData> GetData(ED::BoxPattern _pattern) const;
    // Forces that pattern as the one under way (the position is left as it is).
    void setPattern(ED::BoxPattern _pattern);

    std::vector<BoxPatternData> list_data;
    std::optional<BoxPatternData> selectData;
    int32_t prevPattern = -1;
    int32_t boxPatternCount = 0;
    // Rows of five grades: no perfect landing in a row, 1-3, 4-6, 7 or more.
    std::array<float, 20> list_patternPersent{0.00f, 0.35f, 0.40f, 0.45f, 0.50f,  //
                                              0.05f, 0.40f, 0.45f, 0.50f, 0.55f,  //
                                              0.10f, 0.45f, 0.50f, 0.55f, 0.60f,  //
                                              0.15f, 0.50f, 0.55f, 0.60f, 0.65f};
    std::array<float, 2> speedRange{1.0f, 1.1f};
    std::array<float, 2> respwanRange{0.9f, 1.1f};
    float fBoxRespwanTime = 1.3f;
    float fBoxRespwanBogan = 0.05f;
    float fBoxMoveSpeed = 0.145f;
    float fBoxMoveBogan = 0.1f;

private:
    static inline std::unique_ptr<BoxPattern> _instance;
};
