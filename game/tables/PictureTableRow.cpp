/*
 * Reads a picture row from a line by column position, and clones it.
 */
#include "game/tables/PictureTableRow.h"

#include "game/tables/TableCells.h"

bool PictureTableRow::DoField(std::string_view line) {
    const TableCells cells(line);
    if (cells.size() < kColumns)
        return false;
    m_UniqueIndex = cells.Int(0);
    m_NameIndex = cells.Int(1);
    m_InfoIndex = cells.Int(2);
    // Text copies the characters out, so the row stays valid after the line's buffer is gone.
    m_Resources = cells.Text(3);
    m_FileName = cells.Text(4);
    m_Sort = cells.Int(5);
    m_Frame = cells.Text(6);
    return true;
}

std::unique_ptr<PictureTableRow> PictureTableRow::Clone() const {
    return std::make_unique<PictureTableRow>(*this);
}
