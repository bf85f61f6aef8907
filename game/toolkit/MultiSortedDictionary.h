#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

// A sorted map from a key to a list of values: keys in ascending order by the
// comparer, each key's values in the order they were added. The effects pool
// keeps its effects under their type with it.
template <typename TKey, typename TValue, typename TCompare = std::less<TKey>>
class MultiSortedDictionary {
public:
    MultiSortedDictionary() = default;
    explicit MultiSortedDictionary(TCompare comparer) : dic(std::move(comparer)) {}

    // Appends to the key's list, making the list on the key's first use.
    void Add(const TKey& key, TValue value) { dic[key].push_back(std::move(value)); }

    // The key's stored values; writing through the view changes the stored
    // values. A key never added reads as an empty view and is not stored, so
    // asking never makes a key. Lists grow only through Add. The view is valid
    // until the next Add or Clear.
    std::span<TValue> Item(const TKey& key) {
        auto it = dic.find(key);
        if (it == dic.end())
            return {};
        return std::span<TValue>(it->second);
    }
    std::span<const TValue> Item(const TKey& key) const {
        auto it = dic.find(key);
        if (it == dic.end())
            return {};
        return std::span<const TValue>(it->second);
    }

    // The keys, in ascending order.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(dic.size());
        for (const auto& entry : dic)
            keys.push_back(entry.first);
        return keys;
    }

    // A new list of every value: keys ascending, each key's values in the order added.
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(Count());
        for (const auto& entry : dic)
            values.insert(values.end(), entry.second.begin(), entry.second.end());
        return values;
    }

    // The number of values over all keys (not the number of keys).
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : dic)
            count += entry.second.size();
        return count;
    }

    void Clear() { dic.clear(); }

private:
    std::map<TKey, std::vector<TValue>, TCompare> dic;
};
