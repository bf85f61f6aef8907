/*
 * Checks moving a player's files between folders: SaveTransfer::Export packs a folder into one
 * text, and SaveTransfer::Import unpacks such a text over another folder, keeping the replaced
 * files in a backup folder. The tests build players with MakePlayer, take a Snapshot before the
 * import and compare afterwards. An import either replaces the whole set or leaves the old one as
 * it was, with a reason in `why`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/core/FileUtil.h"
#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"
#include "game/profile/SaveTransfer.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Every file of a folder that travels, with its bytes.
std::map<std::string, std::optional<std::string>> Snapshot(const fs::path& dir) {
    // A missing file is stored as an empty optional under its name, so comparing two snapshots
    // also compares which files are absent, not just the bytes of those present.
    std::map<std::string, std::optional<std::string>> files;
    for (const std::string& name : SaveTransfer::FileNames())
        files[name] = engine::FileUtil::ReadFile(dir / name);
    return files;
}

// Binary mode keeps the bytes exact on every platform. The stream is a temporary, so the file is
// flushed and closed before the function returns and can be read at once.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A player's folder: gold, best score, language and unit in the preferences,
// an inventory and a picture with pieces in the save files.
void MakePlayer(const fs::path& dir, int gold, int best, int language, int unit) {
    // The preferences are plain JSON, while the two save files below are encrypted with the key
    // from FileMgr.
    Write(dir / "prefs.json", "{\"Reg_Gold\":" + std::to_string(gold) +
                                  ",\"Reg_BestScore\":" + std::to_string(best) +
                                  ",\"Reg_Language\":" + std::to_string(language) + "}");
    const std::string items =
        "{\"m_cArrayData\":[{\"m_nViewItemIndex\":0,\"m_nUniqueIndex\":" + std::to_string(unit) +
        ",\"m_nIsSelect\":1,\"m_nGrade\":1,\"m_nGetState\":1}]}";
    Write(dir / FileMgr::ITEM_PATH(), FileUtils::Encrypt(items, FileMgr::AES_KEY()));
    // The gold is reused as a piece count, so players with different gold also differ in their
    // picture file: 1234 gold gives the pieces 0, 1234, 0, 33.
    const std::string pictures = "{\"m_cArrayData\":[{\"m_nUniqueIndex\":3,\"m_aryHavedPiece\":[0," +
                                 std::to_string(gold) + ",0,33]}]}";
    Write(dir / FileMgr::PICTURE_PATH(), FileUtils::Encrypt(pictures, FileMgr::AES_KEY()));
}

}  // namespace

TEST(SaveTransferTest, AnExportImportedElsewhereGivesTheSameFilesAndKeepsTheOldOnesAsABackup) {
    testsupport::TempDir dir;
    const fs::path from = dir / "from", to = dir / "to";
    MakePlayer(from, 1234, 88, 2, 2);
    MakePlayer(to, 5, 1, 0, 1);
    // A reward file only where it is imported: the import leaves none.
    Write(to / FileMgr::REWARD_PATH(), FileUtils::Encrypt("{\"m_cArrayData\":[]}", FileMgr::AES_KEY()));
    // Taken after the reward file is written, so the backup is compared with the folder as the
    // import found it.
    const auto before = Snapshot(to);

    std::string why;
    const std::optional<std::string> exported = SaveTransfer::Export(from, "9.9", why);
    ASSERT_TRUE(exported) << why;
    ASSERT_TRUE(SaveTransfer::Import(to, *exported, why)) << why;
    EXPECT_EQ(Snapshot(to), Snapshot(from));
    EXPECT_FALSE(fs::exists(to / FileMgr::REWARD_PATH()));
    // The backup must hold the state before the import, not the imported files.
    EXPECT_EQ(Snapshot(to / SaveTransfer::kBackupFolder), before);

    // And back: the other way round gives the first folder's files again.
    const std::optional<std::string> back =
        SaveTransfer::Export(to / SaveTransfer::kBackupFolder, "9.9", why);
    ASSERT_TRUE(back) << why;
    ASSERT_TRUE(SaveTransfer::Import(to, *back, why)) << why;
    EXPECT_EQ(Snapshot(to), before);
}

// A refusal has to come before anything is written. That is why the loop checks for a missing
// backup folder as well as for unchanged files.
TEST(SaveTransferTest, ADamagedTruncatedOrForeignFileIsRefusedAndChangesNothing) {
    testsupport::TempDir dir;
    MakePlayer(dir / "from", 77, 9, 1, 2);
    const fs::path to = dir / "to";
    MakePlayer(to, 3, 2, 0, 1);
    std::string why;
    const std::string good = *SaveTransfer::Export(dir / "from", "1", why);

    // A file with a good checksum whose inventory is not a save.
    fs::path odd = dir / "odd";
    MakePlayer(odd, 1, 1, 0, 1);
    // These 16 characters are valid Base64 but stand for 10 bytes, less than one cipher block, so
    // they cannot be decrypted. Export packs them all the same; it is Import that must refuse.
    Write(odd / FileMgr::ITEM_PATH(), "bm90IGEgc2F2ZQ==");
    const std::string undecryptable = *SaveTransfer::Export(odd, "1", why);
    // The inventory is made readable again, an object without members being a valid save, so that
    // the preferences are the only fault left in this export.
    Write(odd / FileMgr::ITEM_PATH(), FileUtils::Encrypt("{}", FileMgr::AES_KEY()));
    Write(odd / "prefs.json", "{\"Reg_Gold\":[1]}");
    const std::string badPrefs = *SaveTransfer::Export(odd, "1", why);

    std::string flipped = good;
    // Flips the lowest bit of one character shortly after the key name. The text has to remain
    // parseable, as the case expects the checksum to object.
    flipped[flipped.find("Reg_Gold") + 12] ^= 1;
    // Each case names words the reason must contain, so a text refused for some other cause does
    // not pass.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a saved game"},
        {"cut short", good.substr(0, good.size() - 30), "not a saved game"},
        {"one byte changed", flipped, "checksum"},
        {"a run record", R"({"format":"skyhop run","format_version":1})", "not a saved game"},
        {"another format",
         std::string(good).replace(good.find("\"format_version\":1"), 18, "\"format_version\":7"),
         "another format"},
        {"a save that is no save", undecryptable, "cannot be read"},
        {"preferences that are no preferences", badPrefs, "neither a number nor a text"},
    };
    // Taken once for all cases, so a change left by one refused import would also show in the
    // cases after it.
    const auto before = Snapshot(to);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        why.clear();
        EXPECT_FALSE(SaveTransfer::Import(to, c.text, why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(Snapshot(to), before);
        EXPECT_FALSE(fs::exists(to / SaveTransfer::kBackupFolder));
    }
}

// The two players differ in the preferences, the inventory and the pictures, so a file that was
// replaced and not restored shows up in the snapshot.
TEST(SaveTransferTest, AnImportThatCannotWriteEverythingPutsTheOldFilesBack) {
    testsupport::TempDir dir;
    MakePlayer(dir / "from", 500, 40, 3, 2);
    const fs::path to = dir / "to";
    MakePlayer(to, 3, 2, 0, 1);
    std::string why;
    const std::string exported = *SaveTransfer::Export(dir / "from", "1", why);
    // The picture file's temporary name is taken by a folder, so that file
    // cannot be written; the preferences and the inventory are written before.
    fs::create_directories(engine::FileUtil::TempPathFor(to / FileMgr::PICTURE_PATH()) / "x");
    // The blocking folder is not among the names a snapshot reads, so it does not disturb the
    // comparison.
    const auto before = Snapshot(to);
    EXPECT_FALSE(SaveTransfer::Import(to, exported, why));
    EXPECT_NE(why.find("as it was"), std::string::npos) << why;
    EXPECT_EQ(Snapshot(to), before);
}
