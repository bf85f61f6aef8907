#pragma once
#include "game/tables/PictureTableRow.h"
#include "game/tables/TableList.h"

// The "PictureTable" table: PictureTableRow by m_UniqueIndex, in file order.
class PictureTableList
    : public TableList<PictureTableList, PictureTableRow, &PictureTableRow::m_UniqueIndex> {};
