// How a table's text becomes rows: numbers, line ends, short lines, blank
// lines and duplicate keys, read straight from text without files.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TablesFixture.h"
#include "game/tables/ItemStringTableList.h"
#include "game/tables/ItemTableList.h"
#include "game/tables/PictureTableList.h"
#include "game/tables/PieceTableList.h"
#include "game/tables/RewardTableList.h"
#include "game/tables/SoundTableList.h"
#include "game/tables/StringTableList.h"
#include "game/tables/TableCells.h"

namespace {

// One cell text and the number it must give. std::nullopt means the cell is no number, which keeps
// it apart from a cell that reads 0.
struct IntCase {
    const char* cell;
    std::optional<int32_t> value;
};

TEST(TableCellsTest, IntegerCellsReadAsSigned32BitDecimalsOrNothing) {
    // Blanks are dropped at both ends but not inside, and one sign may stand directly before the
    // digits. Values outside the 32-bit range are refused and not clamped: 2147483647 passes and
    // 2147483648 does not. The lowest value is written INT32_MIN because 2147483648 without its
    // sign does not fit an int, so the literal with a minus before it would have a wider type.
    const IntCase cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\t", -7},
        {"\v\f9", 9},
        {"+3", 3},
        {"-0", 0},
        {"00012", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"1x", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"- 1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"١٢", std::nullopt},    // digits of another script are no number here
        {"１２", std::nullopt},  // nor are full-width ones
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(TableCells::ParseInt(c.cell), c.value) << "cell \"" << c.cell << "\"";
    }
}

TEST(TableCellsTest, EveryCommaSplitsAndEmptyCellsCount) {
    const TableCells cells("a,,b,");
    // Three commas make four cells: a, an empty one, b and another empty one after the last comma.
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells.View(0), "a");
    EXPECT_EQ(cells.View(1), "");
    EXPECT_EQ(cells.View(2), "b");
    EXPECT_EQ(cells.View(3), "");
    // The count is the number of commas plus one, so a line without any has one cell and forty
    // commas give 41.
    EXPECT_EQ(TableCells("").size(), 1u);
    // Far more cells than any layout: all counted, none kept past the limit.
    const TableCells wide(std::string(40, ','));
    EXPECT_EQ(wide.size(), 41u);
    EXPECT_EQ(wide.View(39), "");
}

TEST(TableRowTest, ItemRowReadsEveryColumnWithNumbersAndTextsAsTheyStand) {
    ItemTableRow row;
    // Eleven cells for ten columns: the last one is dropped. Number cells lose their blanks and
    // may carry a sign, so " 12 " reads as 12 and "+8" as 8.
    ASSERT_TRUE(row.DoField(" 12 ,3,x,2,-7,Unit Atlas, file name ,,+8,shadow,ignored"));
    EXPECT_EQ(row.m_UniqueIndex, 12);
    EXPECT_EQ(row.m_NameIndex, 3);
    EXPECT_EQ(row.m_ItemType, 0) << "a type that is no number reads as unit";
    EXPECT_EQ(row.m_ItemGrade, 2);
    EXPECT_EQ(row.m_RewardIndex, -7);
    EXPECT_EQ(row.m_Resources, "Unit Atlas");
    EXPECT_EQ(row.m_FileName, " file name ") << "text cells keep their blanks";
    EXPECT_EQ(row.m_Icon, "");
    EXPECT_EQ(row.m_Sort, 8);
    EXPECT_EQ(row.m_Icon_Shadow, "shadow");
}

TEST(TableRowTest, ShortLineLeavesTheRowUntouched) {
    ItemTableRow row;
    ASSERT_TRUE(row.DoField("1,2,1,1,5,res,file,icon,4,shadow"));
    // Taken after a good line, so the checks below compare with real values and not with defaults.
    // Were cells stored before they are counted, the nines of the short line would show up here.
    const ItemTableRow before = row;
    EXPECT_FALSE(row.DoField("9,9,9,9,9,9,9,9,9"));  // nine of ten columns
    EXPECT_EQ(row.m_UniqueIndex, before.m_UniqueIndex);
    EXPECT_EQ(row.m_FileName, before.m_FileName);
    EXPECT_EQ(row.m_Icon_Shadow, before.m_Icon_Shadow);

    StringTableRow text;
    // A string row needs six cells, the key and five languages. This line has four, and the two
    // commas added in the next one bring it to six.
    EXPECT_FALSE(text.DoField("Wrd_Ok,확인,OK,OK")) << "a key with three language texts is no string row";
    EXPECT_TRUE(text.DoField("Wrd_Ok,확인,OK,OK,,")) << "empty language cells still count";
}

// A table of line layouts read into the piece table (three columns).
struct LinesCase {
    // Shown by SCOPED_TRACE when a check fails, to tell which layout was being read.
    const char* name;
    std::string text;
    std::vector<int32_t> keys;         // rows kept, in file order
    std::vector<std::string> skipped;  // the lines named in the one line logged
};

// Gives the text tests a suite of their own while keeping the world reset of TablesTest around
// each one.
class TableTextCases : public TablesTest {};

TEST_F(TableTextCases, LineEndsBlankLinesAndShortLines) {
    const std::string header = "m_UniqueIndex,m_PictureIndex,m_Sort";
    const LinesCase cases[] = {
        {"header only", header, {}, {}},
        {"header and line feed", header + "\n", {}, {}},
        {"line feeds", header + "\n1,10,0\n2,10,1\n", {1, 2}, {}},
        {"last line without a line end", header + "\n1,10,0\n2,10,1", {1, 2}, {}},
        {"carriage return and line feed", header + "\r\n1,10,0\r\n2,10,1\r\n", {1, 2}, {}},
        {"carriage returns alone", header + "\r1,10,0\r2,10,1\r", {1, 2}, {}},
        {"blank lines at the end", header + "\n1,10,0\n\n\r\n\n", {1}, {}},
        {"blank line inside", header + "\n1,10,0\n\n2,10,1\n", {1, 2}, {"line 3:"}},
        {"short lines", header + "\r\n1,10\r\n2,10,1\r\n3\r\n4,10,2", {2, 4}, {"line 2:", "line 4:"}},
        {"extra cells ignored", header + "\n1,10,0,extra,,cells\n", {1}, {}},
        {"first key wins", header + "\n5,10,0\n5,20,1\n6,10,1\n", {5, 6}, {}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        PieceTableList list;
        // Skipped lines do not make the read fail: the result is true for each layout here, even
        // when rows are lost.
        EXPECT_TRUE(TableMgr::setReadTable(list, "PieceTable", c.text));
        std::vector<int32_t> keys;
        for (const PieceTableRow& row : list.m_Data)
            keys.push_back(row.m_UniqueIndex);
        EXPECT_EQ(keys, c.keys);
        // At most one log line per table, whatever the number of skipped lines.
        ASSERT_EQ(log.lines().size(), c.skipped.empty() ? 0u : 1u);
        for (const std::string& skip : c.skipped)
            EXPECT_EQ(log.Count(skip), 1) << skip;
        if (!c.skipped.empty()) {
            // The first skipped line stands right after the table's name; further ones follow in
            // the same log line without repeating the name.
            EXPECT_EQ(log.Count("PieceTable " + c.skipped.front()), 1);
        }
    }
}

// A damaged table is one log line naming it, however many lines it loses;
// the first few are named.
TEST_F(TableTextCases, ManySkippedLinesAreOneLogLine) {
    std::string text = "m_UniqueIndex,m_PictureIndex,m_Sort\n";
    for (int i = 0; i < 200; ++i)
        text += i % 2 ? "\xff,1,2\n" : "7\n";
    testsupport::LogCapture log;
    PieceTableList list;
    EXPECT_TRUE(TableMgr::setReadTable(list, "PieceTable", text));
    EXPECT_EQ(list.Count(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("PieceTable line 2: fewer cells"), 1);
    EXPECT_EQ(log.Count("; line 3: not UTF-8 text;"), 1);
    // The first five lines are named and the rest only counted: 200 - 5 = 195.
    EXPECT_EQ(log.Count("; and 195 more (200 lines skipped)"), 1);
}

TEST_F(TableTextCases, FirstRowWithAKeyIsTheOneKept) {
    PieceTableList list;
    // The first line is passed over as the header whatever it says, so a bare h will do.
    TableMgr::setReadTable(list, "PieceTable", "h\n5,10,0\n5,20,1\n");
    const PieceTableRow* row = list.GetRow(5);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_PictureIndex, 10);
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(TableTextCases, ALineThatIsNotTextIsSkippedAloneWithOneLogLine) {
    const std::string header = "m_Name,m_Kor,m_Jap,m_Eng,m_Ch_S,m_Ch_T\n";
    const std::string okLine = "Wrd_Ok,ok,ok,ok,ok,ok\n";
    // Each case breaks UTF-8 in another way. FF never occurs in it; ED 99 opens a three-byte
    // character whose last byte is missing; C0 AF spells a slash in two bytes where one is enough;
    // ED A0 80 encodes the surrogate U+D800. A NUL is valid UTF-8, yet it is refused all the same.
    const struct {
        const char* name;
        // A std::string and not a plain pointer, because one case has a NUL in the middle and a C
        // string would end there.
        std::string badLine;
    } cases[] = {
        {"stray byte", "Wrd_Bad,\xff,ok,ok,ok,ok\n"},
        {"cut multi-byte character", "Wrd_Bad,\xED\x99,ok,ok,ok,ok\n"},
        {"overlong form", "Wrd_Bad,\xC0\xAF,ok,ok,ok,ok\n"},
        {"surrogate", "Wrd_Bad,\xED\xA0\x80,ok,ok,ok,ok\n"},
        {"NUL byte", std::string("Wrd_Bad,o") + '\0' + "k,ok,ok,ok,ok\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        StringTableList list;
        // The damaged line sits between two good ones: only it goes.
        EXPECT_TRUE(
            TableMgr::setReadTable(list, "StringTable", header + okLine + c.badLine + "Wrd_Two,a,b,c,d,e\n"));
        EXPECT_EQ(list.Count(), 2u);
        EXPECT_NE(list.GetRow("Wrd_Ok"), nullptr);
        EXPECT_NE(list.GetRow("Wrd_Two"), nullptr);
        EXPECT_EQ(list.GetRow("Wrd_Bad"), nullptr);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.Count("StringTable line 3"), 1);
    }
    testsupport::LogCapture log;
    StringTableList empty;
    // Unlike a text with skipped lines, this read fails as a whole: it returns false and logs the
    // same message as a missing file.
    EXPECT_FALSE(TableMgr::setReadTable(empty, "StringTable", ""));
    EXPECT_EQ(log.Count("ERROR. TxT File Load : StringTable"), 1);
    // Real multi-byte text of every length is fine.
    StringTableList good;
    // The cells hold characters of two, three and four bytes, such as é, € and 😀, so a check that
    // is too strict about any of these lengths would lose the row.
    EXPECT_TRUE(TableMgr::setReadTable(good, "StringTable", header + "Wrd_Ok,확인,é,€,😀,確定\n"));
    ASSERT_NE(good.GetRow("Wrd_Ok"), nullptr);
    EXPECT_EQ(good.GetRow("Wrd_Ok")->m_Ch_S, "😀");
}

// Each table keys on its own column; a number elsewhere in the line finds
// nothing, and a later line under the same key is dropped.
template <typename List>
void ExpectKeyedOn(const char* what, std::string_view line, std::string_view sameKeyLater,
                   typename List::KeyView key, typename List::KeyView otherCell) {
    // Adds two lines with the same key. SetRow reports true for both, since its result tells
    // whether the line could be read and not whether a row was added, so the count has to stay at
    // 1.
    List list;
    ASSERT_TRUE(list.SetRow(line)) << what;
    ASSERT_TRUE(list.SetRow(sameKeyLater)) << what << ": a duplicate is still a row of the table";
    EXPECT_EQ(list.Count(), 1u) << what;
    const auto* row = list.GetRow(key);
    ASSERT_NE(row, nullptr) << what;
    // The lookup hands out the address of the row stored in m_Data and not of a copy.
    EXPECT_EQ(row, &*list.m_Data.begin()) << what;
    // otherCell is taken from another column of the first line, such as 40 in the item line
    // "3,40,...". Finding a row under it would mean that the table is keyed on the wrong column.
    EXPECT_EQ(list.GetRow(otherCell), nullptr) << what;
    // The copy belongs to the caller and must have a working lookup of its own: the same key finds
    // a row there, at another address than in the source list.
    const std::unique_ptr<List> copy = list.CopyTable();
    ASSERT_NE(copy->GetRow(key), nullptr) << what;
    EXPECT_NE(copy->GetRow(key), row) << what;
}

TEST(TableListTest, EveryTableKeysOnItsOwnColumn) {
    ExpectKeyedOn<ItemTableList>("item", "3,40,1,2,50,res,file,icon,6,shadow", "3,41,0,1,0,r,f,i,0,s", 3, 40);
    ExpectKeyedOn<RewardTableList>("reward", "4,30,1,10,5,str", "4,31,0,12,0,s", 4, 30);
    ExpectKeyedOn<ItemStringTableList>("item string", "700,1,2,3,4,5", "700,a,b,c,d,e", 700, 1);
    // The key is a text here, which is why the helper takes its keys as List::KeyView and not as a
    // number.
    ExpectKeyedOn<StringTableList>("string", "Wrd_Key,kor,jap,eng,chs,cht", "Wrd_Key,a,b,c,d,e", "Wrd_Key",
                                   "kor");
    ExpectKeyedOn<PictureTableList>("picture", "6,60,61,Atlas,pic_name_x,2,Frame", "6,62,63,A,p_n_x,1,F", 6,
                                    60);
    ExpectKeyedOn<PieceTableList>("piece", "8,80,2", "8,81,0", 8, 80);
    ExpectKeyedOn<SoundTableList>("sound", "9,clip,BGM_Main,90", "9,other,BGM_Main,1", 9, 90);
}

TEST_F(TableTextCases, CopyTableHoldsCopiesOfEveryRowInFileOrder) {
    ItemTableList list;
    // The keys run 3, 1, 2, so a copy rebuilt in key order would not match the original rows it is
    // compared with below.
    TableMgr::setReadTable(list, "ItemTable",
                           "h\n3,0,0,1,0,a,third,i,0,s\n1,0,1,1,0,b,first,i,0,s\n2,0,1,2,0,c,second,i,0,s\n");
    const std::unique_ptr<ItemTableList> copy = list.CopyTable();
    ASSERT_EQ(copy->Count(), 3u);
    // Moves in step with the loop over the copy, so each row is compared with the one at the same
    // place in the source.
    auto original = list.m_Data.begin();
    for (const ItemTableRow& row : copy->m_Data) {
        EXPECT_NE(&row, &*original) << "a copy, not the loaded row";
        EXPECT_EQ(row.m_UniqueIndex, original->m_UniqueIndex);
        EXPECT_EQ(row.m_FileName, original->m_FileName);
        EXPECT_EQ(row.m_ItemGrade, original->m_ItemGrade);
        ++original;
    }
    EXPECT_EQ(copy->GetRow(2)->m_FileName, "second");
    EXPECT_NE(copy->GetRow(2), list.GetRow(2));

    // The clone is a separate object owned by the caller, so its address differs from the loaded
    // row's while the cell values agree.
    const std::unique_ptr<ItemTableRow> clone = list.GetRow(1)->Clone();
    EXPECT_NE(clone.get(), list.GetRow(1));
    EXPECT_EQ(clone->m_FileName, "first");
    EXPECT_EQ(clone->m_ItemType, 1);
}

}  // namespace
