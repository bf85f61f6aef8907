#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/RewardTableRow.h"
#include "game/tables/TableDictionary.h"

// The "RewardTable" table: RewardTableRow by m_UniqueIndex, in file order.
class RewardTableList : public BaseTableList {
public:
    TableDictionary<int32_t, RewardTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const RewardTableRow* GetRow(int32_t key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<RewardTableList> CopyTable() const;
};
