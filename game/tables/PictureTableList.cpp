#include "game/tables/PictureTableList.h"

#include <utility>

bool PictureTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<PictureTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_UniqueIndex;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const PictureTableRow* PictureTableList::GetRow(int32_t key) const {
    return m_Data.Find(key);
}

std::unique_ptr<PictureTableList> PictureTableList::CopyTable() const {
    auto copy = std::make_unique<PictureTableList>();
    copy->Index = Index;
    for (const PictureTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_UniqueIndex, row.Clone());
    return copy;
}
