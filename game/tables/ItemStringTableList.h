#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/ItemStringTableRow.h"
#include "game/tables/TableDictionary.h"

// The "ItemStringTable" table: ItemStringTableRow by m_Name, in file order.
class ItemStringTableList : public BaseTableList {
public:
    TableDictionary<int32_t, ItemStringTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const ItemStringTableRow* GetRow(int32_t key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<ItemStringTableList> CopyTable() const;
};
