#pragma once
#include <cstddef>
#include <string_view>

// Walks a table's text one line at a time. A line ends at a line feed, a
// carriage return, or a carriage return followed by a line feed, so files saved
// on any desktop read the same. Line numbers count from 1 (the header).
class TableLineReader {
public:
    explicit TableLineReader(std::string_view text) : m_text(text) {}

    // The next line without its line end; false once the text is used up. Text
    // that ends with a line end has no empty line after it.
    bool Next(std::string_view& line);
    // The number of the line that Next returned last.
    int LineNumber() const { return m_line; }
    // Whether nothing but line ends is left after the line returned last, so a
    // blank line seen now is one of the blank lines an editor leaves at the end.
    bool OnlyBlankLinesLeft() const;

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 0;
};
