#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/StringTableRow.h"
#include "game/tables/TableDictionary.h"

// The "StringTable" table: StringTableRow by m_Name, in file order.
class StringTableList : public BaseTableList {
public:
    TableDictionary<std::string, StringTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const StringTableRow* GetRow(std::string_view key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<StringTableList> CopyTable() const;
};
