#pragma once
#include <string_view>

// One row of a data table. Rows are filled once while the tables load and are
// then shared read-only by everything that asks for them.
class BaseTableRow {
public:
    virtual ~BaseTableRow();

    // Fills the row from one line of its table. False when the line has fewer
    // cells than the row's layout; the row is then left exactly as it was, so a
    // short line can never turn into a half-filled row. The base has no columns.
    virtual bool DoField(std::string_view line);

protected:
    BaseTableRow() = default;
    BaseTableRow(const BaseTableRow&) = default;
    BaseTableRow& operator=(const BaseTableRow&) = default;
};
