#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A small map that keeps its keys in the order they were first added. The
// inventory is written type by type in that order, so the file lists units
// before boxes when units came first. Assigning to a key that is already
// there keeps its place. Lookups walk the entries: these maps hold a handful
// of item types or a few dozen pictures.
template <typename Key, typename Value>
class OrderedDictionary {
public:
    using Entry = std::pair<Key, Value>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    Value* Find(const Key& key) {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    const Value* Find(const Key& key) const {
        auto it =
            std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == m_entries.end() ? nullptr : &it->second;
    }
    bool ContainsKey(const Key& key) const { return Find(key) != nullptr; }

    // The value under the key, added default-made at the end when missing.
    Value& operator[](const Key& key) {
        if (Value* v = Find(key))
            return *v;
        m_entries.emplace_back(key, Value{});
        return m_entries.back().second;
    }
    // Stores the value under the key, in the key's old place when it had one.
    void Set(const Key& key, Value value) { (*this)[key] = std::move(value); }

    std::size_t Count() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    bool operator==(const OrderedDictionary&) const = default;

private:
    std::vector<Entry> m_entries;
};
