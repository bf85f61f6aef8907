#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A table's rows by key that enumerates them in the order they were added,
// which is the order of the file: several queries break ties by that order.
// The first row added under a key stays; later ones are refused.
template <typename Key, typename Row>
class TableDictionary {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const { return std::hash<Key>{}(k); }
        std::size_t operator()(std::string_view k) const requires std::is_same_v<Key, std::string> {
            return std::hash<std::string_view>{}(k);
        }
    };
    using Rows = std::vector<std::unique_ptr<Row>>;

public:
    // Yields the rows themselves, in file order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;

        const_iterator() = default;
        explicit const_iterator(typename Rows::const_iterator it) : m_it(it) {}
        const Row& operator*() const { return **m_it; }
        const Row* operator->() const { return m_it->get(); }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        typename Rows::const_iterator m_it;
    };

    TableDictionary() = default;
    TableDictionary(TableDictionary&&) noexcept = default;
    TableDictionary& operator=(TableDictionary&&) noexcept = default;
    TableDictionary(const TableDictionary&) = delete;
    TableDictionary& operator=(const TableDictionary&) = delete;

    // Keeps the row under the key; false (and the row dropped) when the key is taken.
    bool TryAdd(Key key, std::unique_ptr<Row> row) {
        if (!row)
            return false;
        auto [it, added] = m_index.try_emplace(std::move(key), row.get());
        if (!added)
            return false;
        m_rows.push_back(std::move(row));
        return true;
    }

    // The row under the key, or null.
    template <typename K>
    const Row* Find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : it->second;
    }
    template <typename K>
    bool ContainsKey(const K& key) const {
        return m_index.find(key) != m_index.end();
    }

    std::size_t Count() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const_iterator begin() const { return const_iterator(m_rows.begin()); }
    const_iterator end() const { return const_iterator(m_rows.end()); }

private:
    Rows m_rows;
    std::unordered_map<Key, const Row*, Hash, std::equal_to<>> m_index;
};
