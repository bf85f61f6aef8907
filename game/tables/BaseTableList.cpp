/*
 * Stands in for a table without storage: every line is refused.
 */
#include "game/tables/BaseTableList.h"

BaseTableList::~BaseTableList() = default;

bool BaseTableList::SetRow(std::string_view /*line*/) {
    return false;
}

std::size_t BaseTableList::Count() const {
    return 0;
}
