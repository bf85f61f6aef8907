/*
 * Checks UiText::FormatNumber against a table of ints: a comma every three digits, the minus in
 * front, and both ends of the range, where INT_MIN has no positive int to match it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/screens/UiText.h"

TEST(NumberFormatTest, GroupsThousandsWithASignForNegativesAndZeroAsZero) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {5, "5"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-1234, "-1,234"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiText::FormatNumber(c.value), c.text) << c.value;
}
