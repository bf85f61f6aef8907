#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One table line cut at every comma. There is no quoting, so a cell can never
// hold a comma; the designers write "$$" where a text needs a line break.
class TableCells {
public:
    // The widest row layout has ten columns; cells past this many are counted
    // but not kept, since no row reads them.
    static constexpr std::size_t kMaxKept = 16;

    explicit TableCells(std::string_view line);

    // How many cells the line has, counting those past kMaxKept.
    std::size_t size() const { return m_count; }
    // The cell as it stands (empty past the end).
    std::string_view View(std::size_t column) const;
    std::string Text(std::size_t column) const { return std::string(View(column)); }
    // The cell as a number, 0 when it is not one.
    int32_t Int(std::size_t column) const { return ParseInt(View(column)).value_or(0); }

    // A signed 32-bit decimal with optional blanks (space, tab, vertical tab,
    // form feed) around it and one optional sign before the digits. Anything
    // else, including a value out of range, is not a number.
    static std::optional<int32_t> ParseInt(std::string_view cell);

private:
    std::array<std::string_view, kMaxKept> m_cells{};
    std::size_t m_count = 0;
};
