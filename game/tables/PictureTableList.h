#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/PictureTableRow.h"
#include "game/tables/TableDictionary.h"

// The "PictureTable" table: PictureTableRow by m_UniqueIndex, in file order.
class PictureTableList : public BaseTableList {
public:
    TableDictionary<int32_t, PictureTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const PictureTableRow* GetRow(int32_t key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<PictureTableList> CopyTable() const;
};
