/*
 * Checks a dictionary that holds several values per key: keys come out in comparer order, and
 * values under one key stay in the order they were added. Values() walks that same order
 * flattened, while Count() counts values rather than keys. Each test builds its own dictionary, so
 * no state is shared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/toolkit/MultiSortedDictionary.h"

using Strings = std::vector<std::string>;

TEST(MultiSortedDictionary, KeysAscendValuesKeepTheirOrder) {
    MultiSortedDictionary<int, std::string> dic;
    dic.Add(2, "a");
    dic.Add(1, "b");
    dic.Add(2, "c");
    EXPECT_EQ(dic.Values(), (Strings{"b", "a", "c"}));
    EXPECT_EQ(dic.Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dic.Count(), 3u);
    ASSERT_EQ(dic.Item(2).size(), 2u);
    EXPECT_EQ(dic.Item(2)[0], "a");
    EXPECT_EQ(dic.Item(2)[1], "c");
}

TEST(MultiSortedDictionary, ReadingAMissingKeyAddsNothing) {
    MultiSortedDictionary<int, std::string> dic;
    dic.Add(5, "x");
    EXPECT_TRUE(dic.Item(3).empty());
    // The const reference makes this call go through a read that cannot insert, beside the
    // non-const read above.
    const auto& constDic = dic;
    EXPECT_TRUE(constDic.Item(4).empty());
    EXPECT_EQ(dic.Keys(), (std::vector<int>{5}));
    EXPECT_EQ(dic.Count(), 1u);
}

TEST(MultiSortedDictionary, ItemWritesThroughToTheStoredValues) {
    MultiSortedDictionary<int, int> dic;
    dic.Add(1, 10);
    dic.Add(1, 11);
    // Were Item to hand back a copy, Values() would still give 10 and 11.
    for (int& v : dic.Item(1))
        v += 100;
    EXPECT_EQ(dic.Values(), (std::vector<int>{110, 111}));
}

TEST(MultiSortedDictionary, ClearEmptiesEverything) {
    MultiSortedDictionary<int, std::string> dic;
    dic.Add(1, "a");
    dic.Add(2, "b");
    dic.Clear();
    EXPECT_EQ(dic.Count(), 0u);
    EXPECT_TRUE(dic.Keys().empty());
    EXPECT_TRUE(dic.Values().empty());
    dic.Add(3, "c");
    EXPECT_EQ(dic.Values(), (Strings{"c"}));
}

TEST(MultiSortedDictionary, OrdersByAGivenComparer) {
    // With a > b as "comes before", keys descend, yet both values under 3 keep their insertion
    // order.
    MultiSortedDictionary<int, std::string, std::function<bool(int, int)>> dic(
        [](int a, int b) { return a > b; });
    dic.Add(1, "one");
    dic.Add(3, "three");
    dic.Add(2, "two");
    dic.Add(3, "three again");
    EXPECT_EQ(dic.Keys(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(dic.Values(), (Strings{"three", "three again", "two", "one"}));
}
