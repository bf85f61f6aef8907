/*
 * Reads one text in its five languages from a line, and clones it.
 */
#include "game/tables/StringTableRow.h"

#include "game/tables/TableCells.h"

bool StringTableRow::DoField(std::string_view line) {
    // A comma inside a text adds a cell and shifts the later languages one column along.
    const TableCells cells(line);
    if (cells.size() < kColumns)
        return false;
    m_Name = cells.Text(0);
    m_Kor = cells.Text(1);
    m_Jap = cells.Text(2);
    m_Eng = cells.Text(3);
    m_Ch_S = cells.Text(4);
    m_Ch_T = cells.Text(5);
    return true;
}

std::unique_ptr<StringTableRow> StringTableRow::Clone() const {
    return std::make_unique<StringTableRow>(*this);
}
