#include "game/tables/PieceTableList.h"

#include <utility>

bool PieceTableList::SetRow(std::string_view line) {
    auto row = std::make_unique<PieceTableRow>();
    if (!row->DoField(line))
        return false;
    auto key = row->m_UniqueIndex;
    // A later row with a key already seen is dropped: the first one wins.
    m_Data.TryAdd(std::move(key), std::move(row));
    return true;
}

const PieceTableRow* PieceTableList::GetRow(int32_t key) const {
    return m_Data.Find(key);
}

std::unique_ptr<PieceTableList> PieceTableList::CopyTable() const {
    auto copy = std::make_unique<PieceTableList>();
    copy->Index = Index;
    for (const PieceTableRow& row : m_Data)
        copy->m_Data.TryAdd(row.m_UniqueIndex, row.Clone());
    return copy;
}
