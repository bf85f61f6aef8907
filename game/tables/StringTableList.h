#pragma once
#include "game/tables/StringTableRow.h"
#include "game/tables/TableList.h"

// The "StringTable" table: StringTableRow by m_Name, in file order.
class StringTableList : public TableList<StringTableList, StringTableRow, &StringTableRow::m_Name> {};
