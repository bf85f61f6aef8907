#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "TestSupport.h"
#include "engine/core/FileUtil.h"
#include "support/TestSupport.h"

namespace core_services_test {
namespace {

using engine::FileUtil;

TEST(FileUtil, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    const auto file = dir / "saves" / "inventory.dat";  // the folder does not exist yet
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "a much longer first version"));
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, std::string("short\0binary", 12)));
    EXPECT_EQ(FileUtil::ReadFile(file), std::string("short\0binary", 12));
    EXPECT_FALSE(std::filesystem::exists(FileUtil::TempPathFor(file)));
}

// A start writes back much of what it read: the same bytes keep the file they
// are in; anything else, even of the same length, and a link under the name,
// are replaced by a file of our own.
TEST(FileUtil, TheSameBytesKeepTheirFileAndAnythingElseReplacesIt) {
    TempDir dir;
    const auto file = dir / "inventory.dat";
    auto inode = [&] {
        struct stat info {};
        return ::lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "abc"));
    const auto first = inode();
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "abc"));
    EXPECT_EQ(inode(), first);
    EXPECT_FALSE(std::filesystem::exists(FileUtil::TempPathFor(file)));

    for (const std::string next : {"abd", "abcd", "ab", ""}) {
        const auto before = inode();
        ASSERT_TRUE(FileUtil::WriteFileAtomic(file, next)) << next;
        EXPECT_EQ(FileUtil::ReadFile(file), next);
        EXPECT_NE(inode(), before) << "\"" << next << "\" was not written";
    }

    WriteBytes(dir / "elsewhere", "linked");
    std::filesystem::remove(file);
    std::filesystem::create_symlink(dir / "elsewhere", file);
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, "linked"));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(FileUtil::ReadFile(file), "linked");
}

TEST(FileUtil, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // The rename cannot replace a folder, so the write fails at its last step.
    const auto target = dir / "blocked";
    std::filesystem::create_directories(target / "inside");
    std::string why;
    EXPECT_FALSE(FileUtil::WriteFileAtomic(target, "new", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_FALSE(std::filesystem::exists(FileUtil::TempPathFor(target)));
}

TEST(FileUtil, ReadRefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    WriteBytes(dir / "big", std::string(100, 'x'));
    std::string why;
    EXPECT_EQ(FileUtil::ReadFile(dir / "missing", FileUtil::kDefaultReadLimit, &why), std::nullopt);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(FileUtil::ReadFile(dir.path()), std::nullopt);
    EXPECT_EQ(FileUtil::ReadFile(dir / "big", 99), std::nullopt);
    EXPECT_EQ(FileUtil::ReadFile(dir / "big", 100)->size(), 100u);
}

// A FIFO or a device under a save file's name must be refused at once: opening
// one for reading would wait for a writer that never comes.
TEST(FileUtil, ReadNeverWaitsOnAFifoOrADevice) {
    TempDir dir;
    const auto fifo = dir / "prefs.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string why;
    EXPECT_EQ(FileUtil::ReadFile(fifo, FileUtil::kDefaultReadLimit, &why), std::nullopt);
    EXPECT_EQ(why, "not a regular file");
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    EXPECT_EQ(FileUtil::ReadFile(dir / "zero"), std::nullopt);
}

TEST(FileUtil, MoveAsideReplacesAnOlderFile) {
    TempDir dir;
    WriteBytes(dir / "prefs.json", "new damage");
    WriteBytes(dir / "prefs.json.bad", "old damage");
    EXPECT_TRUE(FileUtil::MoveAside(dir / "prefs.json", ".bad"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    EXPECT_EQ(ReadBytes(dir / "prefs.json.bad"), "new damage");
}

}  // namespace
}  // namespace core_services_test

namespace core_services_test {
namespace {

using engine::FileUtil;

// What the game opens in its data folder must be its own regular file: a link
// planted there would have it empty or append to someone else's file, and a
// FIFO or a device would hold the game up on the open.
TEST(FileUtil, OpenRegularRefusesLinksAndSpecialFilesWithoutWaiting) {
    TempDir dir;
    WriteBytes(dir / "victim", "precious");
    std::filesystem::create_symlink(dir / "victim", dir / "link");
    std::filesystem::create_symlink("/dev/null", dir / "device");
    std::filesystem::create_directory(dir / "folder");
    testsupport::FifoWatchdog fifo(dir / "fifo");
    const struct {
        const char* name;
        int flags;
    } refused[] = {
        {"link", O_WRONLY | O_CREAT | O_TRUNC},
        {"link", O_RDWR | O_CREAT},
        {"link", O_RDONLY},
        {"fifo", O_WRONLY | O_CREAT | O_APPEND},
        {"fifo", O_RDWR | O_CREAT},
        {"fifo", O_RDONLY},
        {"device", O_RDONLY},
        {"folder", O_RDONLY},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.flags));
        std::string why;
        EXPECT_EQ(FileUtil::OpenRegular(dir / c.name, c.flags, 0644, &why), -1);
        EXPECT_EQ(why, "not a regular file");
        EXPECT_TRUE(FileUtil::IsSpecial(dir / c.name));
    }
    EXPECT_FALSE(fifo.rescued()) << "an open waited on the FIFO";
    EXPECT_EQ(ReadBytes(dir / "victim"), "precious");

    // A regular file, or a new one, opens and blocks as usual; O_TRUNC empties it.
    for (const char* name : {"victim", "new"}) {
        const int fd = FileUtil::OpenRegular(dir / name, O_RDWR | O_CREAT | O_TRUNC);
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << name;
        ::close(fd);
        EXPECT_EQ(ReadBytes(dir / name), "") << name;
        EXPECT_FALSE(FileUtil::IsSpecial(dir / name));
    }
    EXPECT_FALSE(FileUtil::IsSpecial(dir / "missing"));
}

TEST(FileUtil, ASpecialFileIsSetAsideAndANewFileTakesItsName) {
    TempDir dir;
    testsupport::FifoWatchdog fifo(dir / "analytics.jsonl");
    bool setAside = false;
    std::FILE* file = FileUtil::OpenAppend(dir / "analytics.jsonl", false, nullptr, &setAside);
    ASSERT_NE(file, nullptr);
    std::fputs("line\n", file);
    std::fclose(file);
    EXPECT_TRUE(setAside);
    EXPECT_FALSE(fifo.rescued());
    EXPECT_EQ(ReadBytes(dir / "analytics.jsonl"), "line\n");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "analytics.jsonl.bad"));

    // A regular file is appended to and nothing is set aside.
    file = FileUtil::OpenAppend(dir / "analytics.jsonl", false, nullptr, &setAside);
    ASSERT_NE(file, nullptr);
    std::fputs("more\n", file);
    std::fclose(file);
    EXPECT_FALSE(setAside);
    EXPECT_EQ(ReadBytes(dir / "analytics.jsonl"), "line\nmore\n");
}

// The temporary name is the game's own: a link or a FIFO left there is
// removed, neither written through nor waited on, and the write goes on.
TEST(FileUtil, ALinkOrAFifoAtTheTemporaryNameDoesNotStopTheWrite) {
    TempDir dir;
    WriteBytes(dir / "victim", "precious");
    std::filesystem::create_symlink(dir / "victim", FileUtil::TempPathFor(dir / "linked"));
    testsupport::FifoWatchdog fifo(FileUtil::TempPathFor(dir / "piped"));
    EXPECT_TRUE(FileUtil::WriteFileAtomic(dir / "linked", "one"));
    EXPECT_TRUE(FileUtil::WriteFileAtomic(dir / "piped", "two"));
    EXPECT_FALSE(fifo.rescued());
    EXPECT_EQ(ReadBytes(dir / "victim"), "precious");
    EXPECT_EQ(ReadBytes(dir / "linked"), "one");
    EXPECT_EQ(ReadBytes(dir / "piped"), "two");
}

TEST(FileUtil, FreeSpaceIsAskedOfTheFileSystemOrOfTheProbe) {
    TempDir dir;
    // A file that does not exist yet is asked about through its folder.
    EXPECT_TRUE(FileUtil::FreeBytes(dir / "not" / "yet").has_value());
    FileUtil::SetFreeSpaceProbe(
        [](const std::filesystem::path&) -> std::optional<unsigned long long> { return 123; });
    EXPECT_EQ(FileUtil::FreeBytes(dir.path()), 123u);
    FileUtil::SetFreeSpaceProbe(nullptr);
    EXPECT_NE(FileUtil::FreeBytes(dir.path()), std::optional<unsigned long long>(123));
}

}  // namespace
}  // namespace core_services_test
