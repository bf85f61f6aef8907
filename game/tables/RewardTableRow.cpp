/*
 * Reads a reward row from a line by column position, and clones it.
 */
#include "game/tables/RewardTableRow.h"

#include "game/tables/TableCells.h"

bool RewardTableRow::DoField(std::string_view line) {
    const TableCells cells(line);
    // Tested ahead of the first assignment, so a 5-cell line cannot overwrite any field.
    if (cells.size() < kColumns)
        return false;
    m_UniqueIndex = cells.Int(0);
    m_RewardIndex = cells.Int(1);
    m_ItemType = cells.Int(2);
    m_RewardType = cells.Int(3);
    m_RewardValue = cells.Int(4);
    m_RewardStr = cells.Text(5);
    return true;
}

std::unique_ptr<RewardTableRow> RewardTableRow::Clone() const {
    return std::make_unique<RewardTableRow>(*this);
}
