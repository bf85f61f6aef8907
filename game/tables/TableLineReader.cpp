/*
 * Hands out lines as views into the caller's text, moving one position past each line end.
 */
#include "game/tables/TableLineReader.h"

bool TableLineReader::Next(std::string_view& line) {
    if (m_pos >= m_text.size())
        return false;
    const std::size_t end = m_text.find_first_of("\r\n", m_pos);
    if (end == std::string_view::npos) {
        line = m_text.substr(m_pos);
        m_pos = m_text.size();
    } else {
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        // Without this step "a\r\nb" would yield an empty line between a and b.
        if (m_text[end] == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n')
            ++m_pos;
    }
    ++m_line;
    return true;
}

bool TableLineReader::OnlyBlankLinesLeft() const {
    // Also true once the text is used up.
    return m_text.find_first_not_of("\r\n", m_pos) == std::string_view::npos;
}
