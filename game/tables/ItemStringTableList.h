#pragma once
#include "game/tables/ItemStringTableRow.h"
#include "game/tables/TableList.h"

// The "ItemStringTable" table: ItemStringTableRow by m_Name, in file order.
class ItemStringTableList
    : public TableList<ItemStringTableList, ItemStringTableRow, &ItemStringTableRow::m_Name> {};
