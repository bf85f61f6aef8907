#include "game/tables/StringTableList.h"

#include <utility>

bool StringTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<StringTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_Name;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const StringTableRow* StringTableList::GetRow(std::string_view key) const {
    return m_Data.Find(key);
}

std::unique_ptr<StringTableList> StringTableList::CopyTable() const {
    auto copy = std::make_unique<StringTableList>();
    copy->Index = Index;
    for (const StringTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_Name, row.Clone());
    return copy;
}
