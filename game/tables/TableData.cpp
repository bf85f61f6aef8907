#include "game/tables/TableData.h"

#include <algorithm>

#include "game/tables/TableMgr.h"

namespace {

const TableMgr& Tables() {
    return *TableMgr::Instance();
}

// The column of the language. The account always resolves a language before
// it answers; a value outside the five reads the English column so that a
// screen never goes blank.
template <typename Row>
const std::string& LanguageCell(const Row& row, ED::LanguageType eLanguage) {
    switch (eLanguage) {
        case ED::LanguageType::Korean:
            return row.m_Kor;
        case ED::LanguageType::Japanese:
            return row.m_Jap;
        case ED::LanguageType::China_S:
            return row.m_Ch_S;
        case ED::LanguageType::China_T:
            return row.m_Ch_T;
        case ED::LanguageType::English:
        default:
            return row.m_Eng;
    }
}

// "$$" is the designers' line break; taken left to right, so "$$$" is a line
// break followed by one dollar sign.
std::string WithLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t mark = text.find("$$", pos);
        if (mark == std::string_view::npos)
            break;
        out.append(text, pos, mark - pos);
        out.push_back('\n');
        pos = mark + 2;
    }
    out.append(text, pos);
    return out;
}

}  // namespace

const ItemTableRow* TableData::getItemRow(int32_t nUniqueIndex) {
    return Tables().ItemTable().GetRow(nUniqueIndex);
}

const ItemTableRow* TableData::getItemRow(ED::ItemType eType, ED::ItemGrade eGrade) {
    for (const ItemTableRow& row : Tables().ItemTable().m_Data) {
        if (row.m_ItemType == static_cast<int32_t>(eType) && row.m_ItemGrade == static_cast<int32_t>(eGrade))
            return &row;
    }
    return nullptr;
}

const RewardTableRow* TableData::getRewardRow2(int32_t nRewardIndex) {
    for (const RewardTableRow& row : Tables().RewardTable().m_Data) {
        if (row.m_RewardIndex == nRewardIndex)
            return &row;
    }
    return nullptr;
}

const PictureTableRow* TableData::getPictureRow(int32_t nUniqueIndex) {
    return Tables().PictureTable().GetRow(nUniqueIndex);
}

std::vector<const PictureTableRow*> TableData::getPictureRow() {
    std::vector<const PictureTableRow*> rows;
    const PictureTableList& table = Tables().PictureTable();
    rows.reserve(table.Count());
    for (const PictureTableRow& row : table.m_Data)
        rows.push_back(&row);
    // Stable, so pictures sharing a position keep their file order.
    std::stable_sort(rows.begin(), rows.end(), [](const PictureTableRow* a, const PictureTableRow* b) {
        return a->m_Sort < b->m_Sort;
    });
    return rows;
}

std::vector<const PieceTableRow*> TableData::getPieceRowList(int32_t nPictureIndex) {
    std::vector<const PieceTableRow*> rows;
    for (const PieceTableRow& row : Tables().PieceTable().m_Data) {
        if (row.m_PictureIndex == nPictureIndex)
            rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PieceTableRow* a, const PieceTableRow* b) { return a->m_Sort < b->m_Sort; });
    return rows;
}

const PieceTableRow* TableData::getPieceRow(int32_t nPictureIndex, int32_t nSortIndex) {
    for (const PieceTableRow& row : Tables().PieceTable().m_Data) {
        if (row.m_PictureIndex == nPictureIndex && row.m_Sort == nSortIndex)
            return &row;
    }
    return nullptr;
}

void TableData::setPlayerLanguageSource(LanguageSource source) {
    s_playerLanguage = source;
}

// The texts asked for without a language are in the player's, asked of the
// source each time rather than handed down, so that no caller has to keep a
// copy in step with the account's.
ED::LanguageType TableData::PlayerLanguage() {
    return s_playerLanguage ? s_playerLanguage() : ED::LanguageType::English;
}

std::optional<std::string> TableData::getItemStrData(int32_t nItemNameIndex) {
    return getItemStrData(nItemNameIndex, PlayerLanguage());
}

std::optional<std::string> TableData::getStringData(std::string_view strKey) {
    return getStringData(strKey, PlayerLanguage());
}

std::optional<std::string> TableData::getItemStrData(int32_t nItemNameIndex, ED::LanguageType eLanguage) {
    const ItemStringTableRow* row = Tables().ItemStrTable().GetRow(nItemNameIndex);
    if (!row)
        return std::nullopt;
    // Titles and captions are shown as written; "$$" is a line break only in interface texts.
    return LanguageCell(*row, eLanguage);
}

std::optional<std::string> TableData::getStringData(std::string_view strKey, ED::LanguageType eLanguage) {
    const StringTableRow* row = Tables().StrTable().GetRow(strKey);
    if (!row)
        return std::nullopt;
    return WithLineBreaks(LanguageCell(*row, eLanguage));
}
