#pragma once
#include "game/tables/ItemTableRow.h"
#include "game/tables/TableList.h"

// The "ItemTable" table: ItemTableRow by m_UniqueIndex, in file order.
class ItemTableList : public TableList<ItemTableList, ItemTableRow, &ItemTableRow::m_UniqueIndex> {};
