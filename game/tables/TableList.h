#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "game/tables/BaseTableList.h"
#include "game/tables/TableDictionary.h"

// What every data table does alike: a line becomes a row through the row's own
// layout, the row is kept under its key unless that key came earlier in the
// file (the first one wins), and rows are found by key or walked in file order.
// `List` is the table's own class, so that a copy of a table is of its class;
// `KeyField` names the row's key column.
template <typename List, typename Row, auto KeyField>
class TableList : public BaseTableList {
public:
    using RowType = Row;
    using Key = std::remove_cvref_t<decltype(std::declval<const Row&>().*KeyField)>;
    // Text keys are looked up as they come, without building a string first.
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;

    TableDictionary<Key, Row> m_Data;

    bool SetRow(std::string_view line) override {
        auto row = std::make_unique<Row>();
        if (!row->DoField(line))
            return false;
        Key key = (*row).*KeyField;
        // A later row with a key already seen is dropped: the first one wins.
        m_Data.TryAdd(std::move(key), std::move(row));
        return true;
    }

    std::size_t Count() const override { return m_Data.Count(); }

    // The row under the key, or null.
    const Row* GetRow(KeyView key) const { return m_Data.Find(key); }

    // A new table holding a copy of every row, in file order.
    std::unique_ptr<List> CopyTable() const {
        auto copy = std::make_unique<List>();
        copy->Index = Index;
        for (const Row& row : m_Data)
            copy->m_Data.TryAdd(row.*KeyField, row.Clone());
        return copy;
    }

protected:
    TableList() = default;
};
