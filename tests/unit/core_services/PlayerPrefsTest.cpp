/*
 * Exercises a preference store that is static, so its open file and its values are shared by the
 * whole process and outlive any one test. A change outside a batch goes to memory and then to disk
 * through a temporary file, and a failed write leaves the new value in memory for a later Save or
 * Close. The fixture tests open and close the store around a folder of their own; the damage tests
 * do this by hand, because they must put the file in place before Open reads it. Closing also
 * forgets the values, which is why a reopen proves what the file holds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"

namespace core_services_test {
namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The folder is new, so this also shows that a missing file counts as a good start. A fatal
    // failure here makes gtest skip the test body.
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file())); }
    // Runs before the fixture's members are destroyed, so the store lets go of its file while the
    // folder still exists.
    void TearDown() override { PlayerPrefs::Close(); }

    std::filesystem::path file() const { return dir / "prefs.json"; }
    // Close drops the values in memory, so reads after this come from the file. The result of Open
    // is not checked here; a failed load shows up in the values the test reads next.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(file());
    }
    // What is on disk, read the way another process would see it.
    nlohmann::json OnDisk() const {
        // A missing file gives JSON null. Looking up a key in that yields null again, so a
        // comparison with a number fails as a normal expectation instead of throwing.
        auto bytes = ReadBytes(file());
        if (!bytes)
            return nullptr;
        // The last argument turns parse exceptions off: broken text gives a discarded value, which
        // equals no expected number or object.
        return nlohmann::json::parse(*bytes, nullptr, false);
    }

    // gtest builds a new fixture object for each test, so no test sees another's preference file.
    TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReopenWithoutAnExplicitSave) {
    PlayerPrefs::SetInt("Reg_Gold", 1250);
    PlayerPrefs::SetInt("Reg_Min", INT_MIN);
    PlayerPrefs::SetInt("Reg_Max", INT_MAX);
    PlayerPrefs::SetString("Reg_AdsGoldTime", "2024/03/05 21:07:09");
    // An empty text is a stored value, not a missing key: further down HasKey finds it and the
    // fallback is not used.
    PlayerPrefs::SetString("Empty", "");
    // Written through: the file already holds the last change before any Save.
    EXPECT_EQ(OnDisk()["Reg_Gold"], 1250);

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 1250);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Max"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetString("Reg_AdsGoldTime"), "2024/03/05 21:07:09");
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    EXPECT_EQ(PlayerPrefs::GetString("Empty", "fallback"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("Reg_Vibes"));
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Vibes", 1), 1);
    // A completed write leaves no temporary file next to the real one.
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtil::TempPathFor(file())));
}

TEST_F(PlayerPrefsTest, DeletionsArePersistedToo) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // Deleting everything leaves an empty object in the file, not a missing file.
    EXPECT_EQ(OnDisk(), nlohmann::json::object());
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneValueAndTheOtherTypeReadsAsTheDefault) {
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::SetString("k", "five");
    // The text replaced the number under the same key, so asking for a number gives the default -1
    // and not the earlier 5.
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "five");

    // The type has to survive the file as well: a text must not come back as a number, nor leave
    // the old number behind.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "five");

    PlayerPrefs::SetInt("k", 7);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 7);
}

TEST_F(PlayerPrefsTest, KoreanKeysAndTextsRoundTrip) {
    const std::string key = "닉네임";
    const std::string value = "하늘을 나는 상자 🎁 — ok";
    PlayerPrefs::SetString(key, value);
    PlayerPrefs::SetInt("점수", 42);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString(key), value);
    EXPECT_EQ(PlayerPrefs::GetInt("점수"), 42);
    // Stored as UTF-8 text, not as escapes, so the file stays readable.
    EXPECT_NE(ReadBytes(file())->find(value), std::string::npos);
}

TEST_F(PlayerPrefsTest, AnInterruptedWriteLeavesTheLastGoodValues) {
    PlayerPrefs::SetInt("Reg_Gold", 300);
    PlayerPrefs::SetString("Reg_AdsGoldTime", "2024/01/01 00:00:00");
    PlayerPrefs::Close();
    // The process died after writing half of the temporary file, before the rename.
    WriteBytes(engine::FileUtil::TempPathFor(file()), "{\n\t\"Reg_Gold\": 9");

    // Created before Open, so that a complaint about the leftover temporary file would be counted.
    LogCapture log;
    EXPECT_TRUE(PlayerPrefs::Open(file()));
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 300);
    EXPECT_EQ(PlayerPrefs::GetString("Reg_AdsGoldTime"), "2024/01/01 00:00:00");
    EXPECT_EQ(log.count(), 0u) << log.All();
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));

    // The stale temporary file must not block the next write either.
    PlayerPrefs::SetInt("Reg_Gold", 301);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 301);
}

TEST_F(PlayerPrefsTest, AFailedWriteKeepsTheOldFileAndTheValueInMemory) {
    PlayerPrefs::SetInt("Reg_Gold", 10);
    // A folder in the way of the temporary file makes every write fail, even
    // for root, like a read-only or full disk would.
    const auto blocker = engine::FileUtil::TempPathFor(file());
    // The child "x" keeps the folder from being empty, so a plain remove or a rename over it
    // cannot clear the way.
    std::filesystem::create_directories(blocker / "x");

    LogCapture log;
    // The counter runs for the whole process, so only its growth can be checked, not its value.
    const unsigned long long failedBefore = engine::FileUtil::FailedSaves();
    PlayerPrefs::SetInt("Reg_Gold", 20);
    // Counted, so that the game can tell the player that progress is not kept.
    EXPECT_EQ(engine::FileUtil::FailedSaves(), failedBefore + 1);
    ASSERT_EQ(log.count(), 1u) << log.All();
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("prefs.json"));
    // Memory and disk now differ: the game goes on with 20 while the file keeps the last good 10.
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 20);
    EXPECT_EQ(OnDisk()["Reg_Gold"], 10);
    EXPECT_FALSE(PlayerPrefs::Save());

    // Once the disk recovers, the next save (or change) writes what memory holds.
    std::filesystem::remove_all(blocker);
    // No value is set again here: Save has to write the 20 that the failed change left in memory.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(OnDisk()["Reg_Gold"], 20);
}

TEST_F(PlayerPrefsTest, ClosingAfterAFailedWriteTriesOnceMoreSoQuittingKeepsTheValues) {
    PlayerPrefs::SetInt("Reg_Gold", 10);
    const auto blocker = engine::FileUtil::TempPathFor(file());
    std::filesystem::create_directories(blocker / "x");
    {
        LogCapture log;
        PlayerPrefs::SetInt("Reg_Gold", 110);
    }
    EXPECT_EQ(OnDisk()["Reg_Gold"], 10);

    // The disk recovers, and the game ends with no further change.
    std::filesystem::remove_all(blocker);
    // Close makes the retry. Without it, Open would read the old 10 back and the 110 would be
    // lost.
    Reopen();
    EXPECT_EQ(OnDisk()["Reg_Gold"], 110);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 110);
}

TEST_F(PlayerPrefsTest, ABatchWritesOnceWhenTheOutermostBatchEnds) {
    PlayerPrefs::SetInt("Reg_Gold", 10);
    {
        // Batches nest by scope. The end of the inner one must not write, since the outer one is
        // still open; the checks between the two closing braces look for just that.
        PlayerPrefs::WriteBatch outer;
        PlayerPrefs::SetInt("Reg_Gold", 20);
        {
            PlayerPrefs::WriteBatch inner;
            PlayerPrefs::SetString("Reg_AdsGoldTime", "2024/03/05 21:07:09");
        }
        // Memory answers at once; the file waits for the outer batch.
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 20);
        EXPECT_EQ(OnDisk()["Reg_Gold"], 10);
        EXPECT_FALSE(OnDisk().contains("Reg_AdsGoldTime"));
    }
    EXPECT_EQ(OnDisk()["Reg_Gold"], 20);
    EXPECT_EQ(OnDisk()["Reg_AdsGoldTime"], "2024/03/05 21:07:09");

    // A batch whose write fails keeps the values in memory for the next save.
    const auto blocker = engine::FileUtil::TempPathFor(file());
    std::filesystem::create_directories(blocker / "x");
    LogCapture log;
    {
        PlayerPrefs::WriteBatch batch;
        PlayerPrefs::SetInt("Reg_Gold", 30);
    }
    // The write happens once, as the batch goes out of scope, so a failure there gives one error.
    EXPECT_EQ(log.count(), 1u) << log.All();
    EXPECT_EQ(OnDisk()["Reg_Gold"], 20);
    std::filesystem::remove_all(blocker);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(OnDisk()["Reg_Gold"], 30);
}

TEST_F(PlayerPrefsTest, AReadOnlyFolderIsAFailedWriteNotACrash) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    PlayerPrefs::SetInt("a", 1);
    // Without write permission no temporary file can be created in the folder. Read and search
    // permission stay, so OnDisk can still open the old file.
    std::filesystem::permissions(dir.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogCapture log;
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(OnDisk()["a"], 1);
}

// A damaged preference file must cost the player nothing but the preferences:
// it is kept aside, and nothing else in the data folder is touched.
TEST(PlayerPrefsDamage, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty) {
    // The binary case passes its length, 11, because a plain C string would end at its third byte,
    // which is zero. In the invalid text, 0xC3 announces a two-byte character but 0x28 cannot
    // continue one. 1e400 is well-formed JSON, yet a double ends near 1.8e308.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not JSON", "Reg_Gold=100"},
        {"truncated", "{\"Reg_Gold\": 100, \"Reg_"},
        {"empty", ""},
        {"binary", std::string("\xff\xfe\x00\x01garbage", 11)},
        {"invalid UTF-8 in a text", "{\"Reg_Name\": \"\xc3\x28\"}"},
        {"array", "[1, 2, 3]"},
        {"bare number", "42"},
        {"number beyond a double", "{\"Reg_Gold\": 1e400}"},
        {"negative number beyond a double", "{\"a\": 1, \"Reg_Gold\": -1e400}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "prefs.json";
        WriteBytes(file, c.bytes);
        // An older damaged file already has the name, so setting the new one aside has to replace
        // it.
        WriteBytes(dir / "prefs.json.bad", "an older damaged file");
        WriteBytes(dir / "inventory.dat", "save bytes");

        LogCapture log;
        // False reports the damage, not an unusable store: the changes further down still work and
        // are saved.
        EXPECT_FALSE(PlayerPrefs::Open(file));
        ASSERT_EQ(log.count(), 1u) << log.All();
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.Contains("prefs.json.bad"));

        EXPECT_FALSE(PlayerPrefs::HasKey("Reg_Gold"));
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold", -7), -7);
        // The damaged file is moved rather than copied, so its old name is free for the next
        // write.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(ReadBytes(dir / "prefs.json.bad"), c.bytes);
        EXPECT_EQ(ReadBytes(dir / "inventory.dat"), "save bytes");

        // The store works normally from there on.
        PlayerPrefs::SetInt("Reg_Gold", 5);
        PlayerPrefs::Close();
        EXPECT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 5);
        // A clean open leaves the file kept aside as it was.
        EXPECT_EQ(ReadBytes(dir / "prefs.json.bad"), c.bytes);
        PlayerPrefs::Close();
    }
}

// One value the store cannot keep costs that key only: the gold and the best
// score under the other keys stay, and the file as it was is kept aside.
TEST(PlayerPrefsDamage, AValueOfAnUnsupportedTypeDropsOnlyItsKey) {
    // 2^64 - 1 still fits an unsigned 64-bit integer while 2^64 does not, so the parser hands them
    // over as different number types. Cut to 32 bits, 4294967296 would read as 0 and -2147483649
    // as 2147483647; both must be dropped instead of loaded as such a wrong number.
    const struct {
        const char* what;
        std::string value;
    } cases[] = {
        {"fraction", "1.5"},
        {"bool", "true"},
        {"null", "null"},
        {"nested object", "{\"v\": 1}"},
        {"array", "[1]"},
        {"2^64", "18446744073709551616"},
        {"2^64 - 1", "18446744073709551615"},
        {"integer beyond 32 bits", "4294967296"},
        {"integer below 32 bits", "-2147483649"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / "prefs.json";
        // The odd value sits between good ones, so the keys before it and after it are both shown
        // to survive.
        const std::string bytes = "{\"Reg_Gold\": 1250, \"Reg_Odd\": " + c.value +
                                  ", \"Reg_BestScore\": 77, \"Reg_AdsGoldTime\": \"x\"}";
        WriteBytes(file, bytes);

        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::Open(file));
        ASSERT_EQ(log.count(), 1u) << log.All();
        EXPECT_TRUE(log.Contains("\"Reg_Odd\"")) << log.All();
        EXPECT_TRUE(log.Contains("prefs.json.bad")) << log.All();
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 1250);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_BestScore"), 77);
        EXPECT_EQ(PlayerPrefs::GetString("Reg_AdsGoldTime"), "x");
        EXPECT_FALSE(PlayerPrefs::HasKey("Reg_Odd"));
        // The copy kept aside still has the dropped value, byte for byte.
        EXPECT_EQ(ReadBytes(dir / "prefs.json.bad"), bytes);
        PlayerPrefs::Close();

        // What was kept was written back: the next start reads it cleanly.
        LogCapture again;
        // True and an empty log mean that the odd key is gone from the file too; otherwise each
        // start would report it again.
        EXPECT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(again.count(), 0u) << again.All();
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), 1250);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_BestScore"), 77);
        PlayerPrefs::Close();
    }
}

// The lower edge is one above the -2147483649 that is refused as too small, so the range check
// must include both ends.
TEST(PlayerPrefsDamage, TheEdgesOf32BitIntegersStillLoad) {
    TempDir dir;
    WriteBytes(dir / "prefs.json", "{\"lo\": -2147483648, \"hi\": 2147483647}");
    EXPECT_TRUE(PlayerPrefs::Open(dir / "prefs.json"));
    EXPECT_EQ(PlayerPrefs::GetInt("lo"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("hi"), INT_MAX);
    PlayerPrefs::Close();
}

TEST(PlayerPrefsMemory, WithoutAFileTheStoreLivesInMemory) {
    TempDir dir;
    // Makes sure that no file is open from an earlier test before the first change.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 3);
    // With no file open there is nothing to write, and that counts as success.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace core_services_test
