#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableRow.h"

// ItemTableRow: one playable character (unit) or box skin.
class ItemTableRow : public BaseTableRow {
public:
    static constexpr std::size_t kColumns = 10;

    // Item index; the key. Rewards and the inventory name items by it.
    int32_t m_UniqueIndex = 0;
    // Name text in the item string table.
    int32_t m_NameIndex = 0;
    // ED::ItemType: 0 unit, 1 box.
    int32_t m_ItemType = 0;
    // ED::ItemGrade: 1 normal, 2 special.
    int32_t m_ItemGrade = 0;
    int32_t m_RewardIndex = 0;
    // For a unit, the atlas holding its animation frames.
    std::string m_Resources;
    // For a unit, its character object and the prefix of its frame sprites; for a box, the prefix of its
    // sprites in "Atlas_Box".
    std::string m_FileName;
    std::string m_Icon;
    int32_t m_Sort = 0;
    std::string m_Icon_Shadow;

    bool DoField(std::string_view line) override;
    // A field-by-field copy.
    std::unique_ptr<ItemTableRow> Clone() const;
};
