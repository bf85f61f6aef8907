/*
 * Checks how FileMgr turns in-memory item, reward and picture collections into encrypted JSON
 * files in the test folder and reads them back. A save is checked twice, first as exact decrypted
 * text and then through the matching load call, so both the file format and the round trip are
 * pinned. A load that finds no entries gives an empty result instead of an empty list. File names
 * and the password come from process-wide settings, so tests that load settings clear them at the
 * end.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"

namespace {

using profiletest::ProfileTest;

class FileMgrTest : public ProfileTest {};

// A missing file is an ordinary state, not an error: each load returns no value and logs nothing.
TEST_F(FileMgrTest, NoFilesMeansNoCollections) {
    testsupport::LogCapture log;
    EXPECT_FALSE(FileMgr::getItemDataLoad());
    EXPECT_FALSE(FileMgr::getRewardDataLoad());
    EXPECT_FALSE(FileMgr::getPictureDataLoad());
    EXPECT_TRUE(log.lines().empty());
}

// An empty array, a missing key and a null array all count as no data, so a caller sees the same
// result as with no file.
TEST_F(FileMgrTest, AnEmptyArrayLoadsAsAbsent) {
    WriteSave(itemFile(), R"({"m_cArrayData":[]})");
    WriteSave(rewardFile(), R"({})");
    WriteSave(pictureFile(), R"({"m_cArrayData":null})");
    EXPECT_FALSE(FileMgr::getItemDataLoad());
    EXPECT_FALSE(FileMgr::getRewardDataLoad());
    EXPECT_FALSE(FileMgr::getPictureDataLoad());
}

TEST_F(FileMgrTest, TheInventoryIsWrittenTypeByTypeInTheOrderTypesWereAdded) {
    ItemDataMap items;
    cItemData box{11, 11, 1, 1, 1};
    cItemData unit1{1, 1, 1, 1, 1};
    cItemData unit2{2, 2, 0, 2, 2};
    // Box goes in before Unit, so item 11 must lead the file, followed by 1 and 2. The entries
    // carry no type, and loading returns one flat list in file order.
    items[ED::ItemType::Box].push_back(box);
    items[ED::ItemType::Unit].push_back(unit1);
    items[ED::ItemType::Unit].push_back(unit2);
    ASSERT_TRUE(FileMgr::setItemDataSave(&items));
    EXPECT_EQ(
        Decrypted(itemFile()),
        R"({"m_cArrayData":[{"m_nViewItemIndex":11,"m_nUniqueIndex":11,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1},)"
        R"({"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1},)"
        R"({"m_nViewItemIndex":2,"m_nUniqueIndex":2,"m_nIsSelect":0,"m_nGrade":2,"m_nGetState":2}]})");
    EXPECT_EQ(FileMgr::getItemDataLoad(), (std::vector<cItemData>{box, unit1, unit2}));
}

TEST_F(FileMgrTest, PicturesKeepTheirPlaceAndEmptySlotArrays) {
    PictureDataMap pictures;
    pictures.Set(3, cPictureData{3, {0, 31, 0, 33}});
    pictures.Set(1, cPictureData{1, {}});
    // Setting key 3 again replaces its pieces but keeps its first position: the file lists 3 with
    // 30,31,0,33 and then 1.
    pictures.Set(3, cPictureData{3, {30, 31, 0, 33}});
    ASSERT_TRUE(FileMgr::setPictureDataSave(&pictures));
    EXPECT_EQ(
        Decrypted(pictureFile()),
        R"({"m_cArrayData":[{"m_nUniqueIndex":3,"m_aryHavedPiece":[30,31,0,33]},{"m_nUniqueIndex":1,"m_aryHavedPiece":[]}]})");
    const auto loaded = FileMgr::getPictureDataLoad();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_TRUE((*loaded)[1].m_aryHavedPiece.empty());

    // No map yet: nothing is written.
    std::filesystem::remove(pictureFile());
    // The earlier save left a file here, so it has to be removed before its absence can prove that
    // this call wrote nothing.
    EXPECT_FALSE(FileMgr::setPictureDataSave(nullptr));
    EXPECT_FALSE(std::filesystem::exists(pictureFile()));
}

TEST_F(FileMgrTest, DeletingRemovesOnlyTheSaveFiles) {
    engine::PlayerPrefs::SetInt("Reg_Gold", 5);
    WriteRaw(pictureFile(), "x");
    WriteRaw(m_dir / "keep", "x");
    // An empty name reports success and deletes nothing.
    EXPECT_TRUE(FileMgr::setDataDelete(""));
    EXPECT_TRUE(std::filesystem::exists(pictureFile()));
    EXPECT_TRUE(FileMgr::setDataDeleteAll());
    EXPECT_FALSE(std::filesystem::exists(pictureFile()));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "keep"));
    EXPECT_TRUE(std::filesystem::exists(prefsPath()));

    WriteRaw(itemFile(), "x");
    WriteRaw(versionFile(), "x");
    WriteRaw(rewardFile(), "x");
    EXPECT_TRUE(FileMgr::setDataDeleteAll());
    for (const auto& f : {itemFile(), versionFile(), rewardFile()})
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

TEST_F(FileMgrTest, PasswordAndNamesComeFromTheSettingsButStayInsideTheDataFolder) {
    const auto settings = m_dir / "settings.json";
    WriteRaw(settings, R"({"save_password":"another","save_item_file":"inv","save_picture_file":"../escape",)"
                       R"("save_reward_file":""})");
    ASSERT_TRUE(engine::Settings::Load(settings));
    EXPECT_EQ(FileMgr::AES_KEY(), "another");
    EXPECT_EQ(FileMgr::ITEM_PATH(), "inv");
    EXPECT_EQ(FileMgr::PICTURE_PATH(), FileMgr::kDefaultPicturePath);
    EXPECT_EQ(FileMgr::REWARD_PATH(), FileMgr::kDefaultRewardPath);

    ItemDataMap items;
    items[ED::ItemType::Unit].push_back(cItemData{1, 1, 1, 1, 1});
    ASSERT_TRUE(FileMgr::setItemDataSave(&items));
    // Opening the file with both passwords shows that the configured one encrypted it and the
    // default no longer fits.
    EXPECT_TRUE(FileUtils::LoadText(m_dir / "inv", "another"));
    EXPECT_FALSE(FileUtils::LoadText(m_dir / "inv", FileMgr::kDefaultAesKey));
    engine::Settings::Clear();
}

// A save under the name of one of the game's own files would replace it: the
// folder's lock moved aside, the preferences overwritten with cipher text.
TEST_F(FileMgrTest, ASaveFileSettingThatNamesOneOfTheGamesOwnFilesIsRefused) {
    const auto settings = m_dir / "settings.json";
    for (const char* own : {"skyhop.lock", "prefs.json", "skyhop.log", "skyhop.log.1", "window.json",
                            "analytics.jsonl", "games.json", "prefs.json.tmp"}) {
        SCOPED_TRACE(own);
        // The valid picture name beside the refused item name shows that each setting is judged by
        // itself.
        WriteRaw(settings, std::string(R"({"save_item_file":")") + own + R"(","save_picture_file":"pic"})");
        ASSERT_TRUE(engine::Settings::Load(settings));
        // The capture is new for each name and starts after loading, so the single warning comes
        // from asking for the paths.
        testsupport::LogCapture log;
        EXPECT_EQ(FileMgr::ITEM_PATH(), FileMgr::kDefaultItemPath);
        EXPECT_EQ(FileMgr::PICTURE_PATH(), "pic");
        EXPECT_EQ(log.Count("names the game's own file"), 1) << testing::PrintToString(log.lines());
    }
    engine::Settings::Clear();
    // A name that merely starts like one of them is the player's to choose.
    WriteRaw(settings, R"({"save_item_file":"prefs.json.items"})");
    ASSERT_TRUE(engine::Settings::Load(settings));
    EXPECT_EQ(FileMgr::ITEM_PATH(), "prefs.json.items");
    engine::Settings::Clear();
}

}  // namespace
