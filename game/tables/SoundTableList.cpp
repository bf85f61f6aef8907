#include "game/tables/SoundTableList.h"

#include <utility>

bool SoundTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<SoundTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_UniqueIndex;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const SoundTableRow* SoundTableList::GetRow(int32_t key) const {
    return m_Data.Find(key);
}

std::unique_ptr<SoundTableList> SoundTableList::CopyTable() const {
    auto copy = std::make_unique<SoundTableList>();
    copy->Index = Index;
    for (const SoundTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_UniqueIndex, row.Clone());
    return copy;
}
