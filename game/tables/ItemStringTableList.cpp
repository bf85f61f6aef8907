#include "game/tables/ItemStringTableList.h"

#include <utility>

bool ItemStringTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<ItemStringTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_Name;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const ItemStringTableRow* ItemStringTableList::GetRow(int32_t key) const {
    return m_Data.Find(key);
}

std::unique_ptr<ItemStringTableList> ItemStringTableList::CopyTable() const {
    auto copy = std::make_unique<ItemStringTableList>();
    copy->Index = Index;
    for (const ItemStringTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_Name, row.Clone());
    return copy;
}
