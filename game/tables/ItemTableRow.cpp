/*
 * Fills an item row from one comma-cut line by fixed column position, and clones it.
 */
#include "game/tables/ItemTableRow.h"

#include "game/tables/TableCells.h"

bool ItemTableRow::DoField(std::string_view line) {
    const TableCells cells(line);
    if (cells.size() < kColumns)
        return false;
    // A cell that is not a number becomes 0 here; only a lack of cells refuses the line.
    m_UniqueIndex = cells.Int(0);
    m_NameIndex = cells.Int(1);
    m_ItemType = cells.Int(2);
    m_ItemGrade = cells.Int(3);
    m_RewardIndex = cells.Int(4);
    m_Resources = cells.Text(5);
    m_FileName = cells.Text(6);
    m_Icon = cells.Text(7);
    m_Sort = cells.Int(8);
    m_Icon_Shadow = cells.Text(9);
    return true;
}

std::unique_ptr<ItemTableRow> ItemTableRow::Clone() const {
    return std::make_unique<ItemTableRow>(*this);
}
