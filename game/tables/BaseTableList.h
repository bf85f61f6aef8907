#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// One loaded data table: its rows by key, in file order.
class BaseTableList {
public:
    virtual ~BaseTableList();

    // Not used by the game; kept with the table layout.
    int32_t Index = 0;

    // Reads one data line as a row and keeps it unless a row with the same key
    // came earlier (the first one wins, silently). False when the line is not a
    // row of this table (too few cells); nothing is added then.
    virtual bool SetRow(std::string_view line);
    // How many rows the table holds.
    virtual std::size_t Count() const;

protected:
    BaseTableList() = default;
    BaseTableList(const BaseTableList&) = default;
    BaseTableList& operator=(const BaseTableList&) = default;
};
