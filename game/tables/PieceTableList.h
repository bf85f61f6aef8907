#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/tables/BaseTableList.h"
#include "game/tables/PieceTableRow.h"
#include "game/tables/TableDictionary.h"

// The "PieceTable" table: PieceTableRow by m_UniqueIndex, in file order.
class PieceTableList : public BaseTableList {
public:
    TableDictionary<int32_t, PieceTableRow> m_Data;

    bool SetRow(std::string_view line) override;
    std::size_t Count() const override { return m_Data.Count(); }
    // The row under the key, or null.
    const PieceTableRow* GetRow(int32_t key) const;
    // A new table holding a copy of every row, in file order.
    std::unique_ptr<PieceTableList> CopyTable() const;
};
