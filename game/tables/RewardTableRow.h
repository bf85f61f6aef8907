#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// RewardTableRow: how an item is obtained.
class RewardTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 6;

    // Reward index; the key.
    int32_t m_UniqueIndex = 0;
    // The item this reward gives (its m_UniqueIndex).
    int32_t m_RewardIndex = 0;
    // ED::ItemType of that item.
    int32_t m_ItemType = 0;
    // ED::RewardType: 10 offered from the first start, 12 owned with a look drawn at random.
    int32_t m_RewardType = 0;
    // Weight or threshold of the reward; a note for the designers.
    int32_t m_RewardValue = 0;
    std::string m_RewardStr;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<RewardTableRow> Clone() const;
};
