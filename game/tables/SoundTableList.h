#pragma once
#include "game/tables/SoundTableRow.h"
#include "game/tables/TableList.h"

// The "SoundTable" table: SoundTableRow by m_UniqueIndex, in file order.
class SoundTableList : public TableList<SoundTableList, SoundTableRow, &SoundTableRow::m_UniqueIndex> {};
