/*
 * With no columns to fill, the base accepts any line.
 */
#include "game/tables/BaseTableRow.h"

BaseTableRow::~BaseTableRow() = default;

bool BaseTableRow::DoField(std::string_view /*line*/) {
    return true;
}
