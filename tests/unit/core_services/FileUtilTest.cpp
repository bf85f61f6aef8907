#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "engine/core/FileUtil.h"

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
