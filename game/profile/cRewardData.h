#pragma once
#include <cstdint>
#include <string>

#include "game/profile/SaveJson.h"

// One reward record: whether the reward of a reward table row was earned and
// received, and whether its announcement was shown.
class cRewardData {
public:
    // Reward table key.
    int32_t m_nUniqueIndex = 0;
    // 1 earned but not yet received, 2 received.
    int32_t m_nRewardResult = 0;
    // 1 once its announcement has been shown, else 0.
    int32_t m_nPopEnable = 0;
    // ED::RewardType of the reward row.
    int32_t m_nRewardType = 0;
    // ED::ItemType of the reward row.
    int32_t m_nItemType = 0;

    cRewardData Clone() const { return *this; }

    void ToJson(SaveJson::Out& object) const;
    bool FromJson(const SaveJson::In& object, std::string* why);

    bool operator==(const cRewardData&) const = default;
};
