/*
 * Reads a piece row from a line's three leading cells, and clones it.
 */
#include "game/tables/PieceTableRow.h"

#include "game/tables/TableCells.h"

bool PieceTableRow::DoField(std::string_view line) {
    const TableCells cells(line);
    // Extra cells pass: a 5-cell line still fills the row.
    if (cells.size() < kColumns)
        return false;
    m_UniqueIndex = cells.Int(0);
    m_PictureIndex = cells.Int(1);
    m_Sort = cells.Int(2);
    return true;
}

std::unique_ptr<PieceTableRow> PieceTableRow::Clone() const {
    return std::make_unique<PieceTableRow>(*this);
}
