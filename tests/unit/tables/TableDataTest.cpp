// The queries over the fixture tables: first matches in file order, sorted
// lists, the language columns and "$$" line breaks, and empty answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesFixture.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/profile/Account.h"
#include "game/tables/TableData.h"

namespace {

using Lang = ED::LanguageType;

// Loads the basic fixture before each test. The base SetUp has to run first: it resets the world
// and notes the old resource root, which LoadFixture then replaces.
class TableDataTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        LoadFixture("basic");
    }
};

// Reduces a result to its row indices in the order returned, so that one comparison checks both
// which rows came back and how they were sorted.
template <typename Row>
std::vector<int32_t> Keys(const std::vector<const Row*>& rows) {
    std::vector<int32_t> keys;
    for (const Row* row : rows)
        keys.push_back(row->m_UniqueIndex);
    return keys;
}

TEST_F(TableDataTest, ItemByIndexAndByTypeAndGrade) {
    ASSERT_NE(TableData::getItemRow(1), nullptr);
    EXPECT_EQ(TableData::getItemRow(1)->m_FileName, "hero_normal");
    EXPECT_EQ(TableData::getItemRow(5), TableMgr::Instance()->ItemTable().GetRow(5))
        << "the loaded row itself";
    EXPECT_EQ(TableData::getItemRow(404), nullptr);

    // Items 5 and 7 are both special units: the one nearer the top wins.
    const ItemTableRow* special = TableData::getItemRow(ED::ItemType::Unit, ED::ItemGrade::Special);
    // Fatal on null, because the next line reads through the pointer.
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->m_UniqueIndex, 5);
    EXPECT_EQ(TableData::getItemRow(ED::ItemType::Unit, ED::ItemGrade::Normal)->m_UniqueIndex, 1);
    // Item 8's type cell reads "x", so it is a unit; the only normal box is 10.
    EXPECT_EQ(TableData::getItemRow(ED::ItemType::Box, ED::ItemGrade::Normal)->m_UniqueIndex, 10);
    EXPECT_EQ(TableData::getItemRow(ED::ItemType::Box, ED::ItemGrade::Special), nullptr);
}

TEST_F(TableDataTest, RewardOfAnItemIsTheFirstRowNamingIt) {
    ASSERT_NE(TableData::getRewardRow2(5), nullptr);
    // The reward row's own index, 102, differs from the item number asked for, so a search in the
    // wrong column would show.
    EXPECT_EQ(TableData::getRewardRow2(5)->m_UniqueIndex, 102);
    EXPECT_EQ(TableData::getRewardRow2(10)->m_RewardType, static_cast<int32_t>(ED::RewardType::Basic_Rand));
    EXPECT_EQ(TableData::getRewardRow2(7), nullptr) << "no reward row gives item 7";
    EXPECT_EQ(TableData::getRewardRow2(101), nullptr) << "asked by item, not by reward index";
}

TEST_F(TableDataTest, PicturesAndPieces) {
    EXPECT_EQ(TableData::getPictureRow(20)->m_FileName, "pic_sea_01");
    EXPECT_EQ(TableData::getPictureRow(21), nullptr);
    // Sorted by the position column, negative values first. The indices come out descending here,
    // so sorting by index instead would fail.
    EXPECT_EQ(Keys(TableData::getPictureRow()), (std::vector<int32_t>{30, 20, 10})) << "positions -2, 1, 3";

    // Picture 10's pieces sit in the file in slots 2, 0, 1.
    const std::vector<const PieceTableRow*> pieces = TableData::getPieceRowList(10);
    // The file holds 1001 in slot 2, 1002 in slot 0 and 1003 in slot 1; ordered by slot that reads
    // 1002, 1003, 1001.
    EXPECT_EQ(Keys(pieces), (std::vector<int32_t>{1002, 1003, 1001}));
    // Picture 30 is a real picture without pieces, while 99 has no pieces either; both give an
    // empty list.
    EXPECT_TRUE(TableData::getPieceRowList(30).empty());
    EXPECT_TRUE(TableData::getPieceRowList(99).empty());

    EXPECT_EQ(TableData::getPieceRow(10, 1)->m_UniqueIndex, 1003);
    EXPECT_EQ(TableData::getPieceRow(20, 0)->m_UniqueIndex, 1004) << "two pieces in one slot: the first wins";
    // Picture 10 fills slots 0 to 2, so slot 3 is one past its last piece.
    EXPECT_EQ(TableData::getPieceRow(10, 3), nullptr);
    EXPECT_EQ(TableData::getPieceRow(99, 0), nullptr);
}

TEST_F(TableDataTest, EachLanguageReadsItsOwnColumn) {
    // Each column of this row holds a different text, so two swapped columns cannot pass
    // unnoticed.
    const struct {
        Lang language;
        const char* text;
    } cases[] = {
        {Lang::Korean, "ko"},    {Lang::Japanese, "ja"},  {Lang::English, "en"},
        {Lang::China_S, "zh-s"}, {Lang::China_T, "zh-t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TableData::getStringData("Lang_Check", c.language), c.text) << EnumName(c.language);
    }
    // The account never hands over an unresolved language; if it did, English shows.
    EXPECT_EQ(TableData::getStringData("Lang_Check", Lang::None), "en");
}

TEST_F(TableDataTest, EmptyCellIsAnEmptyTextAndAMissingKeyIsNoText) {
    // The result here is an optional that holds an empty string, which differs from std::nullopt:
    // the row exists and only its cell is blank. Callers can therefore tell an untranslated text
    // from an unknown key.
    EXPECT_EQ(TableData::getStringData("Msg_NoJap", Lang::Japanese), "") << "no falling back to English";
    EXPECT_EQ(TableData::getItemStrData(1, Lang::Japanese), "");
    EXPECT_EQ(TableData::getItemStrData(1, Lang::English), "Picture");

    EXPECT_EQ(TableData::getStringData("Wrd_Missing", Lang::English), std::nullopt);
    EXPECT_EQ(TableData::getStringData("", Lang::English), std::nullopt);
    EXPECT_EQ(TableData::getStringData("Msg_Short", Lang::English), std::nullopt) << "a short line is no row";
    EXPECT_EQ(TableData::getItemStrData(3, Lang::English), std::nullopt);
    // Keys are matched exactly: "wrd_ok" is a row of its own.
    EXPECT_EQ(TableData::getStringData("Wrd_Ok", Lang::Korean), "확인");
    EXPECT_EQ(TableData::getStringData("wrd_ok", Lang::Korean), "lower");
    EXPECT_EQ(TableData::getStringData("WRD_OK", Lang::Korean), std::nullopt);
}

TEST_F(TableDataTest, DoubleDollarBreaksTheLineOnlyInInterfaceTexts) {
    EXPECT_EQ(TableData::getStringData("Msg_Two", Lang::English), "one\ntwo");
    EXPECT_EQ(TableData::getStringData("Msg_Two", Lang::Korean), "하나\n둘");
    // Of three dollars in a row the first two form the pair and the third stays in the text, so
    // a$$$b becomes a, a line break and $b.
    EXPECT_EQ(TableData::getStringData("Msg_Three", Lang::English), "a\n$b") << "taken left to right";
    // The table keeps the text as written; only fetching it breaks the line.
    EXPECT_EQ(TableMgr::Instance()->StrTable().GetRow("Msg_Two")->m_Eng, "one$$two");
    // The item text query does no replacing, so its callers get the dollars as written.
    EXPECT_EQ(TableData::getItemStrData(2, Lang::English), "first$$second");
}

// The forms without a language follow the player's choice in the account.
class TableDataAccountTest : public TableDataTest {
protected:
    // The device and the preferences are in place before a test body first asks for the account.
    // If the preferences cannot be opened, the fatal failure here keeps the body from running.
    void SetUp() override {
        TableDataTest::SetUp();
        m_device = std::make_unique<engine::HeadlessDevice>(m_dir.path());
        engine::Device::Set(m_device.get());
        ASSERT_TRUE(engine::PlayerPrefs::Open(m_dir / "prefs.json"));
    }
    // The world is reset while the device and the preferences still exist. Device is only lent a
    // raw pointer, so it is cleared before the fixture destroys m_device.
    void TearDown() override {
        TableDataTest::TearDown();  // the account goes with the world
        engine::PlayerPrefs::Close();
        engine::Device::Set(nullptr);
    }
    // Declared before m_device and so destroyed after it, which keeps the folder object alive as
    // long as the device built on its path.
    testsupport::TempDir m_dir;
    std::unique_ptr<engine::HeadlessDevice> m_device;
};

TEST_F(TableDataAccountTest, TextsFollowTheAccountsLanguage) {
    Account::Instance()->setLanguage(Lang::Japanese);
    EXPECT_EQ(TableData::getStringData("Lang_Check"), "ja");
    EXPECT_EQ(TableData::getItemStrData(1), "");
    // The language changes without reloading the tables: the queries look up the account's choice
    // at each call.
    Account::Instance()->setLanguage(Lang::China_T);
    EXPECT_EQ(TableData::getStringData("Lang_Check"), "zh-t");
    EXPECT_EQ(TableData::getStringData("Msg_Two"), "一\n二");
    EXPECT_EQ(TableData::getItemStrData(2), "一$$二");
    EXPECT_EQ(TableData::getStringData("Wrd_Missing"), std::nullopt);
}

// The tables sit below the profile and only ask the language they are given
// the source of; with none (a process without the profile), English.
TEST_F(TableDataAccountTest, TextsWithoutALanguageSourceAreEnglish) {
    Account::Instance()->setLanguage(Lang::Japanese);
    TableData::setPlayerLanguageSource(nullptr);
    EXPECT_EQ(TableData::PlayerLanguage(), Lang::English);
    EXPECT_EQ(TableData::getStringData("Lang_Check"), "en");
    EXPECT_EQ(TableData::getItemStrData(2), "first$$second");
    TableData::setPlayerLanguageSource([] { return Lang::Korean; });
    EXPECT_EQ(TableData::getStringData("Lang_Check"), "ko");
    TableData::setPlayerLanguageSource([] { return Account::Instance()->LANGUAGE(); });
    EXPECT_EQ(TableData::getStringData("Lang_Check"), "ja");
}

// Built on TablesTest and not on TableDataTest, whose SetUp would already have loaded the basic
// fixture; a second setUp in the same world keeps the first result, so the tables would not be
// empty.
TEST_F(TablesTest, EveryQueryOnEmptyTablesFindsNothing) {
    testsupport::TempDir root;  // no tables at all
    engine::Resources::SetRoot(root.path());
    TableMgr::Instance()->setUp();
    EXPECT_EQ(TableData::getItemRow(1), nullptr);
    EXPECT_EQ(TableData::getItemRow(ED::ItemType::Unit, ED::ItemGrade::Normal), nullptr);
    EXPECT_EQ(TableData::getRewardRow2(1), nullptr);
    EXPECT_EQ(TableData::getPictureRow(1), nullptr);
    // List queries answer with an empty vector, row queries with nullptr and text queries with
    // std::nullopt, so each kind needs its own check.
    EXPECT_TRUE(TableData::getPictureRow().empty());
    EXPECT_TRUE(TableData::getPieceRowList(1).empty());
    EXPECT_EQ(TableData::getPieceRow(1, 0), nullptr);
    EXPECT_EQ(TableData::getItemStrData(1, Lang::English), std::nullopt);
    EXPECT_EQ(TableData::getStringData("Wrd_Ok", Lang::English), std::nullopt);
}

}  // namespace
