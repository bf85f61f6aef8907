// Bytes as the text of one data table, read by the row parser of the table the
// first byte picks. Beyond not crashing, the loaded table must hold together:
// every row is found under its own key, enumeration and count agree, and a
// copy is the same table.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/tables/ItemStringTableList.h"
#include "game/tables/ItemTableList.h"
#include "game/tables/PictureTableList.h"
#include "game/tables/PieceTableList.h"
#include "game/tables/RewardTableList.h"
#include "game/tables/SoundTableList.h"
#include "game/tables/StringTableList.h"
#include "game/tables/TableMgr.h"

namespace {

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

template <typename List, typename KeyOf>
void Exercise(std::string_view name, std::string_view text, KeyOf keyOf) {
    List list;
    const bool read = TableMgr::setReadTable(list, name, text);
    if (!read)
        Check(list.Count() == 0);

    std::size_t seen = 0;
    for (const auto& row : list.m_Data) {
        ++seen;
        Check(list.GetRow(keyOf(row)) == &row);
    }
    Check(seen == list.Count());

    const auto copy = list.CopyTable();
    Check(copy->Count() == list.Count());
    auto it = copy->m_Data.begin();
    for (const auto& row : list.m_Data) {
        Check(keyOf(*it) == keyOf(row));
        Check(&*it != &row);
        ++it;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Debug::SetConsoleEnabled(false), true);
    (void)quiet;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto byIndex = [](const auto& row) { return row.m_UniqueIndex; };
    const auto byName = [](const auto& row) { return row.m_Name; };
    switch (data[0] % 7) {
        case 0:
            Exercise<ItemTableList>("ItemTable", text, byIndex);
            break;
        case 1:
            Exercise<RewardTableList>("RewardTable", text, byIndex);
            break;
        case 2:
            Exercise<ItemStringTableList>("ItemStringTable", text, byName);
            break;
        case 3:
            Exercise<StringTableList>("StringTable", text, byName);
            break;
        case 4:
            Exercise<PictureTableList>("PictureTable", text, byIndex);
            break;
        case 5:
            Exercise<PieceTableList>("PieceTable", text, byIndex);
            break;
        default:
            Exercise<SoundTableList>("SoundTable", text, byIndex);
            break;
    }
    return 0;
}
