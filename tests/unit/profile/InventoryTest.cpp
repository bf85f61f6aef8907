#include <gtest/gtest.h>

#include <map>

#include "ProfileFixture.h"
#include "engine/core/Random.h"
#include "game/tables/TableData.h"

namespace {

using profiletest::ProfileTest;

// The fixture tables: units 1 (offered), 2 (special grade), 3 (a present,
// never owned from the start) and 4 (no reward row); box 11 offered, boxes
// 12-14 of random look. Picture 1 has four pieces (101-104 in slots 0-3,
// listed out of order), picture 2 has two.
class InventoryTest : public ProfileTest {
protected:
    static std::vector<int32_t> Indices(const std::vector<cItemData>& list) {
        std::vector<int32_t> out;
        for (const cItemData& e : list)
            out.push_back(e.m_nUniqueIndex);
        return out;
    }
    static const RewardTableRow* RewardOf(int32_t item) { return TableData::getRewardRow2(item); }
};

TEST_F(InventoryTest, FirstStartBuildsTheOfferedAndRandomItemsAndTheSpecialUnit) {
    Account& account = LoadAccount();
    ASSERT_TRUE(account.m_dicItemData);
    const ItemDataMap& items = *account.m_dicItemData;
    ASSERT_EQ(items.Count(), 2u);
    EXPECT_EQ(items.begin()->first, ED::ItemType::Unit);
    const std::vector<cItemData> units = {{1, 1, 1, 1, 1}, {2, 2, 0, 2, 2}};
    const std::vector<cItemData> boxes = {
        {11, 11, 1, 1, 1}, {0, 12, 0, 1, 1}, {0, 13, 0, 1, 1}, {0, 14, 0, 1, 1}};
    EXPECT_EQ(*items.Find(ED::ItemType::Unit), units);
    EXPECT_EQ(*items.Find(ED::ItemType::Box), boxes);

    // Units first, as they come first in the table.
    EXPECT_EQ(Decrypted(itemFile()),
              R"({"m_cArrayData":[)"
              R"({"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1},)"
              R"({"m_nViewItemIndex":2,"m_nUniqueIndex":2,"m_nIsSelect":0,"m_nGrade":2,"m_nGetState":2},)"
              R"({"m_nViewItemIndex":11,"m_nUniqueIndex":11,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1},)"
              R"({"m_nViewItemIndex":0,"m_nUniqueIndex":12,"m_nIsSelect":0,"m_nGrade":1,"m_nGetState":1},)"
              R"({"m_nViewItemIndex":0,"m_nUniqueIndex":13,"m_nIsSelect":0,"m_nGrade":1,"m_nGetState":1},)"
              R"({"m_nViewItemIndex":0,"m_nUniqueIndex":14,"m_nIsSelect":0,"m_nGrade":1,"m_nGetState":1}]})");
    EXPECT_EQ(Decrypted(pictureFile()), R"({"m_cArrayData":[]})");

    EXPECT_EQ(account.getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex, 1);
    EXPECT_EQ(account.getItem(ED::ItemType::Unit, ED::ItemGrade::Special)->m_nUniqueIndex, 2);

    // Reward records: one per offered or random reward row, all received.
    const RewardDataMap& rewards = *account.m_dicRewardData;
    ASSERT_EQ(rewards.Count(), 2u);
    const std::vector<cRewardData> unitRewards = {{101, 2, 0, 10, 0}};
    EXPECT_EQ(*rewards.Find(ED::ItemType::Unit), unitRewards);
    EXPECT_EQ(rewards.Find(ED::ItemType::Box)->size(), 4u);
}

TEST_F(InventoryTest, ASavedInventoryIsRepairedOnLoad) {
    // Grades not filled in, the special unit missing, an item no longer in
    // the tables, and two worn boxes.
    WriteSave(
        itemFile(),
        R"({"m_cArrayData":[{"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,"m_nGetState":1},)"
        R"({"m_nViewItemIndex":99,"m_nUniqueIndex":99,"m_nIsSelect":0,"m_nGrade":1,"m_nGetState":2},)"
        R"({"m_nViewItemIndex":11,"m_nUniqueIndex":11,"m_nIsSelect":1,"m_nGrade":0,"m_nGetState":1},)"
        R"({"m_nViewItemIndex":12,"m_nUniqueIndex":12,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1}]})");
    testsupport::LogCapture log;
    Account& account = LoadAccount();
    EXPECT_FALSE(account.IsFirstConnect());
    const std::vector<cItemData> units = {{1, 1, 1, 1, 1}, {2, 2, 0, 2, 2}};
    const std::vector<cItemData> boxes = {{11, 11, 1, 1, 1}, {12, 12, 0, 1, 1}};
    EXPECT_EQ(*account.m_dicItemData->Find(ED::ItemType::Unit), units);
    EXPECT_EQ(*account.m_dicItemData->Find(ED::ItemType::Box), boxes);
    EXPECT_EQ(log.Count("saved item 99"), 1);
    EXPECT_EQ(log.Count("repaired"), 1);
    // The repaired inventory is what the file now holds.
    EXPECT_EQ(FileMgr::getItemDataLoad(), (std::vector<cItemData>{units[0], units[1], boxes[0], boxes[1]}));
}

TEST_F(InventoryTest, ADamagedInventoryIsAFirstStartAndIsReplaced) {
    WriteRaw(itemFile(), "not a save");
    WriteSave(rewardFile(), R"({"m_cArrayData":[{"m_nUniqueIndex":112,"m_nRewardResult":1,"m_nPopEnable":1,)"
                            R"("m_nRewardType":12,"m_nItemType":1}]})");
    Account& account = LoadAccount();
    EXPECT_TRUE(account.IsFirstConnect());
    EXPECT_EQ(Indices(*account.m_dicItemData->Find(ED::ItemType::Box)),
              (std::vector<int32_t>{11, 12, 13, 14}));
    EXPECT_TRUE(FileMgr::getItemDataLoad());
    // The reward records come from their own file, which is never rewritten.
    const std::vector<cRewardData> saved = {{112, 1, 1, 12, 1}};
    EXPECT_EQ(*account.m_dicRewardData->Find(ED::ItemType::Box), saved);
    EXPECT_FALSE(account.m_dicRewardData->ContainsKey(ED::ItemType::Unit));
}

// The damaged file is what support needs to see: the save that replaces it
// moves it aside first, and only the last damaged one is kept.
TEST_F(InventoryTest, ADamagedSaveIsKeptAsideBeforeItIsWrittenOver) {
    const std::filesystem::path itemAside = itemFile().string() + ".bad";
    const std::filesystem::path pictureAside = pictureFile().string() + ".bad";
    WriteRaw(itemAside, "an older damaged inventory");
    WriteRaw(itemFile(), "not a save");
    WriteRaw(pictureFile(), "\x01\x02 no pictures");
    Account& account = LoadAccount();
    EXPECT_TRUE(account.IsFirstConnect());
    EXPECT_EQ(ReadRaw(itemAside), "not a save");
    EXPECT_EQ(ReadRaw(pictureAside), "\x01\x02 no pictures");
    EXPECT_TRUE(FileMgr::getItemDataLoad());
    EXPECT_TRUE(Decrypted(pictureFile()));

    // A file that read well is simply replaced, and the one aside stays.
    ASSERT_TRUE(account.setItemChange(ED::ItemType::Unit, ED::ItemGrade::Special));
    EXPECT_EQ(ReadRaw(itemAside), "not a save");
    EXPECT_EQ(FileMgr::getItemDataLoad()->size(), account.m_dicItemData->Find(ED::ItemType::Unit)->size() +
                                                      account.m_dicItemData->Find(ED::ItemType::Box)->size());
}

// A save touched by an editor (a byte-order mark, a final line end, wrapped
// lines) is the player's save, not a first start.
TEST_F(InventoryTest, ASaveWithABomAndLineEndsKeepsTheWornSpecialUnitAndThePieces) {
    {
        Account& account = LoadAccount();
        ASSERT_TRUE(account.setItemChange(ED::ItemType::Unit, ED::ItemGrade::Special));
        account.setRewardPieceComplete(*TableData::getPieceRow(1, 1));
    }
    for (const auto& file : {itemFile(), pictureFile()}) {
        const std::string base64 = ReadRaw(file);
        std::string wrapped = "\xEF\xBB\xBF";
        for (std::size_t i = 0; i < base64.size(); i += 64)
            wrapped += base64.substr(i, 64) + "\r\n";
        WriteRaw(file, wrapped);
    }
    Restart();
    Account& again = LoadAccount();
    EXPECT_FALSE(again.IsFirstConnect());
    EXPECT_EQ(again.getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex, 2);
    EXPECT_EQ(again.getBuyedPieceCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(itemFile().string() + ".bad"));
}

TEST_F(InventoryTest, SwitchingToTheSpecialUnitAndBackWritesBothFilesEachTime) {
    Account& account = LoadAccount();
    for (auto [grade, expected] : {std::pair{ED::ItemGrade::Special, 2}, std::pair{ED::ItemGrade::Normal, 1},
                                   std::pair{ED::ItemGrade::Special, 2}}) {
        std::filesystem::remove(itemFile());
        std::filesystem::remove(pictureFile());
        const ItemTableRow* item = TableData::getItemRow(ED::ItemType::Unit, grade);
        const ItemTableRow* worn = account.setItemChange(ED::ItemType::Unit, RewardOf(item->m_UniqueIndex));
        ASSERT_TRUE(worn);
        EXPECT_EQ(worn->m_UniqueIndex, expected);
        EXPECT_EQ(account.getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex, expected);
        EXPECT_TRUE(std::filesystem::exists(itemFile()));
        EXPECT_TRUE(std::filesystem::exists(pictureFile()));
    }
    EXPECT_TRUE(account.setItemChange(ED::ItemType::Unit, ED::ItemGrade::Normal));
    int worn = 0;
    for (const cItemData& e : *account.m_dicItemData->Find(ED::ItemType::Unit))
        worn += e.m_nIsSelect;
    EXPECT_EQ(worn, 1);

    // Asking without a row gives the worn look and changes nothing.
    const ItemTableRow* current = account.setItemChange(ED::ItemType::Unit, nullptr);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->m_UniqueIndex, 1);
}

TEST_F(InventoryTest, WearingAnItemNotInTheInventoryChangesAndWritesNothing) {
    Account& account = LoadAccount();
    std::filesystem::remove(itemFile());
    // Unit 3 is a present the player has not received.
    EXPECT_EQ(account.setItemChange(ED::ItemType::Unit, RewardOf(3)), nullptr);
    EXPECT_EQ(account.getCurSelectItem(ED::ItemType::Unit)->m_nUniqueIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(itemFile()));
    // Unit 4 has no reward row: the grade form wears nothing new but answers.
    EXPECT_EQ(account.getItem(ED::ItemType::Unit, ED::ItemGrade::Normal)->m_nUniqueIndex, 1);
}

TEST_F(InventoryTest, ARandomLookIsNeverTheOneShownNow) {
    Account& account = LoadAccount();
    std::map<int32_t, int> seen;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        engine::Random::InitState(seed);
        const int32_t shownBefore = account.getCurSelectItem(ED::ItemType::Box)->m_nViewItemIndex;
        const ItemTableRow* look = account.setItemChange(ED::ItemType::Box, RewardOf(12));
        ASSERT_TRUE(look);
        cItemData* worn = account.getCurSelectItem(ED::ItemType::Box);
        EXPECT_EQ(worn->m_nUniqueIndex, 12);
        EXPECT_EQ(worn->m_nViewItemIndex, look->m_UniqueIndex);
        // Drawn among the unworn boxes 11, 13 and 14, never the previous look.
        EXPECT_TRUE(look->m_UniqueIndex == 11 || look->m_UniqueIndex == 13 || look->m_UniqueIndex == 14);
        EXPECT_NE(look->m_UniqueIndex, shownBefore);
        ++seen[look->m_UniqueIndex];
        // Asking again without a row shows the drawn look.
        EXPECT_EQ(account.setItemChange(ED::ItemType::Box, nullptr), look);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InventoryTest, OpeningPiecesFillsSlotsAndRaisesThePrice) {
    Account& account = LoadAccount();
    EXPECT_EQ(account.getPictureData(1), nullptr);
    EXPECT_EQ(account.Use_Gold(), 100);

    std::filesystem::remove(itemFile());
    account.setRewardPieceComplete(*TableData::getPieceRow(1, 2));
    const cPictureData* picture = account.getPictureData(1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->m_aryHavedPiece, (std::vector<int32_t>{0, 0, 103, 0}));
    EXPECT_EQ(account.getBuyedPieceCount(), 1);
    EXPECT_EQ(account.Use_Gold(), 130);
    EXPECT_FALSE(picture->IsAllComplete());
    EXPECT_TRUE(std::filesystem::exists(itemFile()));
    EXPECT_EQ(Decrypted(pictureFile()),
              R"({"m_cArrayData":[{"m_nUniqueIndex":1,"m_aryHavedPiece":[0,0,103,0]}]})");

    // The same piece again changes nothing; the rest completes the picture.
    account.setRewardPieceComplete(*TableData::getPieceRow(1, 2));
    for (int slot : {0, 1, 3})
        account.setRewardPieceComplete(*TableData::getPieceRow(1, slot));
    account.setRewardPieceComplete(*TableData::getPieceRow(2, 1));
    EXPECT_TRUE(account.getPictureData(1)->IsAllComplete());
    EXPECT_EQ(account.getPictureData(2)->m_aryHavedPiece, (std::vector<int32_t>{0, 202}));
    EXPECT_EQ(account.getBuyedPieceCount(), 5);
    EXPECT_EQ(account.Use_Gold(), 250);

    Restart();
    Account& again = LoadAccount();
    EXPECT_EQ(again.getPictureData(1)->m_aryHavedPiece, (std::vector<int32_t>{101, 102, 103, 104}));
    EXPECT_EQ(again.getBuyedPieceCount(), 5);
}

TEST_F(InventoryTest, PiecesOutsideTheirPictureAreRefused) {
    Account& account = LoadAccount();
    PieceTableRow stray;
    stray.m_UniqueIndex = 900;
    stray.m_PictureIndex = 1;
    stray.m_Sort = 4;
    testsupport::LogCapture log;
    account.setRewardPieceComplete(stray);
    stray.m_PictureIndex = 77;
    stray.m_Sort = 0;
    account.setRewardPieceComplete(stray);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(account.getBuyedPieceCount(), 0);

    // A saved picture from before it gained pieces grows to its new size.
    WriteSave(pictureFile(), R"({"m_cArrayData":[{"m_nUniqueIndex":1,"m_aryHavedPiece":[101,0]}]})");
    Restart();
    Account& again = LoadAccount();
    again.setRewardPieceComplete(*TableData::getPieceRow(1, 3));
    EXPECT_EQ(again.getPictureData(1)->m_aryHavedPiece, (std::vector<int32_t>{101, 0, 0, 104}));
}

// A table update that gives a picture more pieces: the saved record grows
// as it loads, so the picture is unfinished and its new pieces can be bought.
TEST_F(InventoryTest, ARecordShorterThanItsPictureGrowsWhenItLoads) {
    WriteSave(pictureFile(), R"({"m_cArrayData":[{"m_nUniqueIndex":1,"m_aryHavedPiece":[101,102]},)"
                             R"({"m_nUniqueIndex":2,"m_aryHavedPiece":[201,202,0]}]})");
    Account& account = LoadAccount();
    const cPictureData* grown = account.getPictureData(1);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->m_aryHavedPiece, (std::vector<int32_t>{101, 102, 0, 0}));
    EXPECT_FALSE(grown->IsAllComplete());
    // A record longer than its picture keeps what it holds.
    EXPECT_EQ(account.getPictureData(2)->m_aryHavedPiece, (std::vector<int32_t>{201, 202, 0}));
    // Written back in the form every build reads.
    EXPECT_EQ(Decrypted(pictureFile()),
              R"({"m_cArrayData":[{"m_nUniqueIndex":1,"m_aryHavedPiece":[101,102,0,0]},)"
              R"({"m_nUniqueIndex":2,"m_aryHavedPiece":[201,202,0]}]})");
}

TEST(PictureRecord, IsCompleteWhenNoSlotIsEmpty) {
    const std::pair<std::vector<int32_t>, bool> cases[] = {
        {{5, 6, 7, 8}, true}, {{5, 0, 7, 8}, false}, {{0}, false}, {{}, true}};
    for (const auto& [slots, complete] : cases)
        EXPECT_EQ((cPictureData{1, slots}.IsAllComplete()), complete);
}

}  // namespace

TEST_F(InventoryTest, AnInventoryIsNeverRewrittenWhileTheItemTableIsMissing) {
    LoadAccount();
    const std::string before = engine::FileUtil::ReadFile(itemFile()).value_or("");
    ASSERT_FALSE(before.empty());

    // The next start finds no item table (a broken install, a bad update).
    testsupport::TempDir noTables;
    engine::Resources::SetRoot(noTables.path());
    Restart();
    testsupport::LogCapture log;
    Account& account = LoadAccount();
    EXPECT_FALSE(account.IsFirstConnect()) << "a player with a save is not sent back to the first start";
    EXPECT_EQ(log.Count("item table did not load"), 1);
    EXPECT_EQ(engine::FileUtil::ReadFile(itemFile()).value_or(""), before);

    // With the tables back, everything the player owned is still there.
    engine::Resources::SetRoot(profiletest::FixtureRoot());
    Restart();
    Account& again = LoadAccount();
    EXPECT_FALSE(again.IsFirstConnect());
    EXPECT_EQ(Indices(*again.m_dicItemData->Find(ED::ItemType::Box)), (std::vector<int32_t>{11, 12, 13, 14}));
}
