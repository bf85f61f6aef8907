/*
 * Checks which command lines the parser accepts and which values it keeps. The first test calls
 * ParseWholeNumber directly; the others send whole command lines through Parse and look at
 * exitCode, where 2 means refused and -1 means accepted. Refusals are paired with accepted lines
 * at or near the same limits, so a parser that is too strict fails as well as one that is too lax.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

app::ParseResult Parse(std::vector<std::string> args) {
    // The program name takes the first place, as in a real argv. It goes in before the pointers
    // are collected, because inserting afterwards could move the strings and leave the pointers
    // dangling.
    args.insert(args.begin(), "skyhop");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, WholeNumbersAreDigitsAloneWithinTheirRange) {
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* text;
        int64_t least, most;
        std::optional<int64_t> expected;
    };
    // Both ends of a range belong to it: with 0 to 10, the text 10 passes and 11 does not. The
    // pairs around 4294967295 and 9223372036854775807 try the same step at the 32-bit and 64-bit
    // limits.
    const Case cases[] = {
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"11", 0, 10, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"-1", -5, 10, std::nullopt},  // no sign, even where the range would allow it
        {"+1", 0, 10, std::nullopt},
        {" 1", 0, 10, std::nullopt},
        {"1 ", 0, 10, std::nullopt},
        {"1e3", 0, 10000, std::nullopt},
        {"0x10", 0, 100, std::nullopt},
        {"4294967295", 0, 4294967295, 4294967295},
        {"4294967296", 0, 4294967295, std::nullopt},
        {"9223372036854775807", 0, kMost, kMost},
        {"9223372036854775808", 0, kMost, std::nullopt},  // does not fit: refused, not cut down
        {"99999999999999999999999", 0, kMost, std::nullopt},
    };
    // The quotes in the message make an empty text or a stray space visible when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(app::ParseWholeNumber(c.text, c.least, c.most), c.expected) << '"' << c.text << '"';
}

TEST(CommandLineTest, NumericOptionsRefuseEmptyAndOutOfRangeValues) {
    // Values come both as a separate argument and joined with an equals sign. 9223372036854775808
    // and 4294967296 are each one above the largest value accepted, and 0 and 1000001 lie just
    // outside the 1 to 1000000 allowed for runs.
    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--frames", ""},
        {"--headless", "--frames=-1"},
        {"--headless", "--frames", "9223372036854775808"},
        {"--headless", "--seed", ""},
        {"--headless", "--seed", "4294967296"},
        {"--headless", "--seed", "-1"},
        {"--headless", "--autoplay", "--max-frames", ""},
        {"--headless", "--autoplay", "--max-frames", "9223372036854775808"},
        {"--headless", "--autoplay", "--runs", "0"},
        {"--headless", "--autoplay", "--runs", "1000001"},
    };
    for (const auto& args : refused) {
        const app::ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    }
}

// An empty text would quietly stand for the default: for --data-dir, the
// player's own folder instead of the one meant.
TEST(CommandLineTest, TextOptionsRefuseAnEmptyValue) {
    const std::vector<std::vector<std::string>> refused = {
        {"--headless", "--size", ""},       {"--headless", "--assets", ""},
        {"--headless", "--scene", ""},      {"--headless", "--data-dir", ""},
        {"--headless", "--data-dir="},      {"--headless", "--autoplay", "--data-dir", ""},
        {"save", "dump", "--data-dir", ""}, {"--headless", "--frames", "1", "--screenshot", ""},
    };
    for (const auto& args : refused) {
        const app::ParseResult r = Parse(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    }
    // The same kinds of line with real values must pass, which shows that the empty text caused
    // the refusals and not the options themselves.
    EXPECT_EQ(Parse({"--headless", "--data-dir", "d", "--scene", "Main", "--size", "9x16"}).exitCode, -1);
    EXPECT_EQ(Parse({"save", "dump", "--data-dir", "d"}).exitCode, -1);
}

TEST(CommandLineTest, NumericOptionsKeepTheirLargestValues) {
    const app::ParseResult seed =
        Parse({"--headless", "--frames", "9223372036854775807", "--seed", "4294967295"});
    // Stops the test here on a refusal, since the options below are only worth comparing after an
    // accepted line.
    ASSERT_EQ(seed.exitCode, -1);
    EXPECT_EQ(seed.options.frames, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(seed.options.seed, std::numeric_limits<uint32_t>::max());

    // Zero is a valid value for max-frames and seed, unlike for runs, so it must come through as
    // given and not be refused.
    const app::ParseResult autoplay =
        Parse({"--headless", "--autoplay", "--runs", "1000000", "--max-frames", "0", "--seed", "0"});
    ASSERT_EQ(autoplay.exitCode, -1);
    EXPECT_EQ(autoplay.options.runs, 1000000);
    EXPECT_EQ(autoplay.options.maxFrames, 0);
    EXPECT_EQ(autoplay.options.seed, 0u);
}

}  // namespace
