/*
 * Reads a sound row from a line by column position, and clones it.
 */
#include "game/tables/SoundTableRow.h"

#include "game/tables/TableCells.h"

bool SoundTableRow::DoField(std::string_view line) {
    const TableCells cells(line);
    if (cells.size() < kColumns)
        return false;
    m_UniqueIndex = cells.Int(0);
    // Text does not trim, so a blank beside the comma stays in the name.
    m_FileName = cells.Text(1);
    m_KeyWord = cells.Text(2);
    m_Type = cells.Int(3);
    return true;
}

std::unique_ptr<SoundTableRow> SoundTableRow::Clone() const {
    return std::make_unique<SoundTableRow>(*this);
}
