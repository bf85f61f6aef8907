/*
 * Cuts a line at its commas into views and parses single cells as 32-bit decimals. The views point
 * into the caller's text, so that text must outlive the TableCells.
 */
#include "game/tables/TableCells.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

}  // namespace

TableCells::TableCells(std::string_view line) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::string_view cell =
            line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (m_count < kMaxKept)
            m_cells[m_count] = cell;
        // An empty line counts as one empty cell, and "a,,b," as four.
        ++m_count;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

std::string_view TableCells::View(std::size_t column) const {
    // Both tests are needed, since m_count can exceed the array's size.
    return column < m_count && column < kMaxKept ? m_cells[column] : std::string_view();
}

std::optional<int32_t> TableCells::ParseInt(std::string_view cell) {
    std::size_t begin = 0;
    std::size_t end = cell.size();
    while (begin < end && IsBlank(cell[begin]))
        ++begin;
    while (end > begin && IsBlank(cell[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (cell[begin] == '+' || cell[begin] == '-')) {
        negative = cell[begin] == '-';
        ++begin;
    }
    // Blank cells and a lone sign end here, with no digit left to read.
    if (begin == end)
        return std::nullopt;
    // Accumulate as a magnitude so that -2147483648 fits while 2147483648 does not.
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = cell[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit keeps the 64-bit value from overflowing, however long the cell
        // is.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}
