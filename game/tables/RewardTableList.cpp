#include "game/tables/RewardTableList.h"

#include <utility>

bool RewardTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<RewardTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_UniqueIndex;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const RewardTableRow* RewardTableList::GetRow(int32_t key) const {
    return m_Data.Find(key);
}

std::unique_ptr<RewardTableList> RewardTableList::CopyTable() const {
    auto copy = std::make_unique<RewardTableList>();
    copy->Index = Index;
    for (const RewardTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_UniqueIndex, row.Clone());
    return copy;
}
