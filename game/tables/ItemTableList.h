#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/ItemTableRow.h"
#include "game/tables/TableDictionary.h"

// The "ItemTable" table: ItemTableRow by m_UniqueIndex, in file order.
class ItemTableList : public BaseTableList {
public:
    TableDictionary<int32_t, ItemTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const ItemTableRow* GetRow(int32_t key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<ItemTableList> CopyTable() const;
};
