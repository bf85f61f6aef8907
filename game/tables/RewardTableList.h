#pragma once
#include "game/tables/RewardTableRow.h"
#include "game/tables/TableList.h"

// The "RewardTable" table: RewardTableRow by m_UniqueIndex, in file order.
class RewardTableList : public TableList<RewardTableList, RewardTableRow, &RewardTableRow::m_UniqueIndex> {};
