#pragma once
#include "game/tables/PieceTableRow.h"
#include "game/tables/TableList.h"

// The "PieceTable" table: PieceTableRow by m_UniqueIndex, in file order.
class PieceTableList : public TableList<PieceTableList, PieceTableRow, &PieceTableRow::m_UniqueIndex> {};
