#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "support/TestSupport.h"

namespace core_services_test {
namespace {

using engine::Debug;

std::string Text(const std::filesystem::path& path) {
    return ReadBytes(path).value_or("<missing>");
}

int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.substr(start, end - start).find(part) != std::string::npos)
            ++count;
        start = end + 1;
    }
    return count;
}

// Closes the log and turns the console back on whatever the test did.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetConsoleEnabled(false); }
    void TearDown() override {
        Debug::SetLogFile({});
        Debug::SetConsoleEnabled(true);
    }
    TempDir dir;
};

// A failure that comes back every frame is one line and a few counts, but
// every listener still hears each one.
TEST_F(LogFileTest, TheSameFailureIsWrittenOnceThenCounted) {
    const auto file = dir / "skyhop.log";
    ASSERT_TRUE(Debug::SetLogFile(file));
    LogCapture listener;
    for (int i = 0; i < 1000; ++i) {
        Debug::LogError("cannot write {}", "/data/prefs.json");
        Debug::LogWarning("atlas {} is damaged", i % 2 ? "Main" : "Game");
    }
    Debug::Log("ready");
    Debug::Log("ready");
    Debug::SetLogFile({});
    const std::string text = Text(file);
    EXPECT_EQ(CountLines(text, "[error] cannot write /data/prefs.json"), 1) << text;
    EXPECT_EQ(CountLines(text, "[error] (10 times) cannot write /data/prefs.json"), 1);
    EXPECT_EQ(CountLines(text, "[error] (100 times) cannot write"), 1);
    EXPECT_EQ(CountLines(text, "[error] (1000 times) cannot write"), 1);
    EXPECT_EQ(CountLines(text, "cannot write"), 4);
    EXPECT_EQ(CountLines(text, "atlas Main is damaged"), 3);  // once, 10 times, 100 times
    EXPECT_EQ(CountLines(text, "atlas Game is damaged"), 3);
    // Information is not a failure: it is always written.
    EXPECT_EQ(CountLines(text, "ready"), 2);
    EXPECT_EQ(listener.count(), 2002u);

    // A new log starts its count afresh.
    ASSERT_TRUE(Debug::SetLogFile(file));
    Debug::LogError("cannot write {}", "/data/prefs.json");
    Debug::SetLogFile({});
    EXPECT_EQ(CountLines(Text(file), "[error] cannot write /data/prefs.json"), 2);
}

// The log never grows without bound: it rolls over at its size, keeping one
// previous file, also across starts.
TEST_F(LogFileTest, TheLogRollsOverKeepingOnePreviousFile) {
    const auto file = dir / "skyhop.log";
    const auto previous = dir / "skyhop.log.1";
    ASSERT_TRUE(Debug::SetLogFile(file));
    const std::string line(99, 'x');
    for (int i = 0; i < 30000; ++i)
        Debug::Log("{} {}", i, line);
    Debug::SetLogFile({});
    ASSERT_TRUE(std::filesystem::exists(previous));
    const auto limit = std::uintmax_t{1024 * 1024};
    EXPECT_LE(std::filesystem::file_size(file), limit);
    EXPECT_LE(std::filesystem::file_size(previous), limit + 200);
    // The newest lines are in the current file, the ones before in the previous.
    EXPECT_EQ(CountLines(Text(file), "29999 x"), 1);
    EXPECT_EQ(CountLines(Text(previous), "29999 x"), 0);
    EXPECT_NE(Text(file).rfind("0 x", 0), 0u);

    // A log already at its limit rolls over when the next start opens it.
    WriteBytes(file, std::string(limit + 10, 'y'));
    WriteBytes(previous, "the oldest");
    ASSERT_TRUE(Debug::SetLogFile(file));
    Debug::Log("a new start");
    Debug::SetLogFile({});
    EXPECT_EQ(Text(file), "a new start\n");
    EXPECT_EQ(std::filesystem::file_size(previous), limit + 10);
}

// The log is opened at every start: a FIFO at its name must not hold the start
// up, and a link must not append the log to someone else's file. Either is
// set aside, and the log starts afresh.
TEST_F(LogFileTest, ALinkOrAFifoAtTheLogsNameIsSetAsideNotWrittenThrough) {
    const auto file = dir / "skyhop.log";
    WriteBytes(dir / "victim", "precious");
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        std::filesystem::remove(file);
        std::filesystem::remove(dir / "skyhop.log.bad");
        std::optional<testsupport::FifoWatchdog> watchdog;
        if (fifo)
            watchdog.emplace(file);
        else
            std::filesystem::create_symlink(dir / "victim", file);
        EXPECT_TRUE(Debug::SetLogFile(file));
        Debug::Log("after the start");
        Debug::SetLogFile({});
        if (watchdog) {
            EXPECT_FALSE(watchdog->rescued()) << "the start waited on the FIFO";
        }
        EXPECT_EQ(ReadBytes(dir / "victim"), "precious");
        const std::string text = Text(file);
        EXPECT_EQ(CountLines(text, "kept aside as skyhop.log.bad"), 1) << text;
        EXPECT_EQ(CountLines(text, "after the start"), 1) << text;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "skyhop.log.bad") ||
                    std::filesystem::is_fifo(dir / "skyhop.log.bad"));
    }
}

// Below the reserve of free space the log stops writing its file, so that the
// saves after it still find room; the console still has every line.
TEST_F(LogFileTest, TheLogLeavesTheLastFreeSpaceToTheSaves) {
    static unsigned long long free = 0;
    engine::FileUtil::SetFreeSpaceProbe(
        [](const std::filesystem::path&) -> std::optional<unsigned long long> { return free; });
    const auto file = dir / "skyhop.log";
    ASSERT_TRUE(Debug::SetLogFile(file));
    free = 100ull * 1024 * 1024;
    Debug::Log("plenty of room");
    free = 64 * 1024;
    Debug::Log("the disk is nearly full");
    free = 100ull * 1024 * 1024;
    Debug::Log("room again");
    Debug::SetLogFile({});
    engine::FileUtil::SetFreeSpaceProbe(nullptr);
    EXPECT_EQ(Text(file), "plenty of room\nroom again\n");
}

}  // namespace
}  // namespace core_services_test
