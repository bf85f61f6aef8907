#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/platform/desktop/DataFolderLock.h"
#include "support/TestSupport.h"

namespace engine {
namespace {

using Outcome = DataFolderLock::Outcome;

// flock holds per opened file, so two locks of one process exclude each other
// just as two processes do.
TEST(DataFolderLockTest, OneHolderAtATimeAndTheNextOneIsToldWho) {
    testsupport::TempDir dir;
    const auto folder = dir / "data" / "nested";
    std::string why;
    DataFolderLock first;
    ASSERT_EQ(first.Acquire(folder, "game.lock", why), Outcome::Held) << why;
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made for its first game";

    DataFolderLock second;
    EXPECT_EQ(second.Acquire(folder, "game.lock", why), Outcome::InUse);
    EXPECT_EQ(why, "process " + std::to_string(::getpid()));
    EXPECT_FALSE(second.held());
    std::optional<pid_t> holder;
    EXPECT_TRUE(DataFolderLock::IsHeld(folder, "game.lock", &holder));
    EXPECT_EQ(holder, ::getpid());

    // Moving the hold keeps it; letting go frees the folder for the next game.
    DataFolderLock moved = std::move(first);
    EXPECT_EQ(second.Acquire(folder, "game.lock", why), Outcome::InUse);
    moved.Release();
    EXPECT_FALSE(DataFolderLock::IsHeld(folder, "game.lock"));
    EXPECT_EQ(second.Acquire(folder, "game.lock", why), Outcome::Held) << why;
}

TEST(DataFolderLockTest, AFolderThatCannotBeWrittenIsSaidSo) {
    testsupport::TempDir dir;
    std::ofstream(dir / "file") << "x";
    std::string why;
    DataFolderLock lock;
    // Not even root makes a folder inside a regular file.
    EXPECT_EQ(lock.Acquire(dir / "file" / "data", "game.lock", why), Outcome::CannotWrite);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(lock.Acquire(dir / "file", "game.lock", why), Outcome::CannotWrite);
    EXPECT_FALSE(lock.held());
    // Asking about a folder without a lock file makes nothing.
    EXPECT_FALSE(DataFolderLock::IsHeld(dir / "elsewhere", "game.lock"));
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// A lock file planted as a link must not empty the file it points at, and a
// FIFO must not hold up the game (nor `save dump`, nor autoplay's sweep, which
// only ask whether the folder is held).
TEST(DataFolderLockTest, ALinkOrAFifoAtTheLocksNameIsNeitherFollowedNorWaitedOn) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link");
        testsupport::TempDir dir;
        std::ofstream(dir / "victim") << "precious";
        std::optional<testsupport::FifoWatchdog> watchdog;
        if (fifo)
            watchdog.emplace(dir / "game.lock");
        else
            std::filesystem::create_symlink(dir / "victim", dir / "game.lock");
        EXPECT_FALSE(DataFolderLock::IsHeld(dir.path(), "game.lock"));
        std::string why;
        DataFolderLock lock;
        EXPECT_EQ(lock.Acquire(dir.path(), "game.lock", why), Outcome::Held) << why;
        EXPECT_TRUE(DataFolderLock::IsHeld(dir.path(), "game.lock"));
        if (watchdog) {
            EXPECT_FALSE(watchdog->rescued()) << "the lock waited on the FIFO";
        }
        std::ifstream victim(dir / "victim");
        std::string text((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "precious");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "game.lock")));
    }
}

}  // namespace
}  // namespace engine
