// Loading the seven tables from the resource folder: once per process, a
// missing or damaged file logged once and left empty, the rest still loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesFixture.h"
#include "engine/core/GameObject.h"

namespace {

// File names without their extension: WriteTable turns them into Data/<name>.csv, and the log
// lines use the same names. Two accessors are shorter than their files: ItemStrTable() reads
// ItemStringTable and StrTable() reads StringTable.
const char* const kAllTables[] = {"ItemTable",    "RewardTable", "ItemStringTable", "StringTable",
                                  "PictureTable", "PieceTable",  "SoundTable"};

TEST_F(TablesTest, FixtureLoadsEveryTableInFileOrder) {
    testsupport::LogCapture log;
    TableMgr& tables = LoadFixture("basic");
    EXPECT_TRUE(tables.bIsLoadCheck());

    std::vector<int32_t> items;
    for (const ItemTableRow& row : tables.ItemTable().m_Data)
        items.push_back(row.m_UniqueIndex);
    EXPECT_EQ(items, (std::vector<int32_t>{1, 5, 7, 8, 10}))
        << "file order, duplicate 5 and short line 9 left out";
    EXPECT_EQ(tables.ItemTable().GetRow(5)->m_FileName, "hero_special_first");
    EXPECT_EQ(tables.ItemTable().GetRow(9), nullptr) << "a short line makes no row";
    EXPECT_EQ(tables.ItemTable().GetRow(8)->m_NameIndex, 4);
    EXPECT_EQ(tables.ItemTable().GetRow(8)->m_Sort, 5);
    EXPECT_EQ(tables.ItemTable().GetRow(8)->m_FileName, " box_with_blanks ");

    EXPECT_EQ(tables.RewardTable().Count(), 4u);
    EXPECT_EQ(tables.ItemStrTable().Count(), 2u);
    EXPECT_EQ(tables.StrTable().Count(), 6u);
    EXPECT_EQ(tables.PictureTable().Count(), 3u);
    EXPECT_EQ(tables.PieceTable().Count(), 5u);
    // The sound table's last row has no line end after it.
    ASSERT_EQ(tables.SoundTable().Count(), 2u);
    EXPECT_EQ(tables.SoundTable().GetRow(2)->m_KeyWord, "BGM_Main");
    EXPECT_EQ(tables.SoundTable().GetRow(2)->m_Type, 1);

    // The two short lines of the fixture, each named once by table and line.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.Count("ItemTable line 7:"), 1);
    EXPECT_EQ(log.Count("StringTable line 7:"), 1);
}

TEST_F(TablesTest, MissingTablesAreLoggedOnceEachAndTheOthersStillLoad) {
    testsupport::TempDir root;
    WriteTable(root.path(), "StringTable",
               "m_Name,m_Kor,m_Jap,m_Eng,m_Ch_S,m_Ch_T\nWrd_Ok,확인,OK,OK,确定,確定\n");
    engine::Resources::SetRoot(root.path());

    testsupport::LogCapture log;
    TableMgr& tables = *TableMgr::Instance();
    tables.setUp();

    EXPECT_TRUE(tables.bIsLoadCheck()) << "loading is over even when tables were missing";
    EXPECT_EQ(tables.StrTable().Count(), 1u);
    EXPECT_EQ(tables.ItemTable().Count(), 0u);
    EXPECT_EQ(tables.SoundTable().Count(), 0u);
    // One of the seven files was written, which leaves six missing tables and one log line for
    // each.
    EXPECT_EQ(log.lines().size(), 6u);
    for (const char* name : kAllTables) {
        if (std::string(name) == "StringTable")
            continue;
        EXPECT_EQ(log.Count(std::string("ERROR. TxT File Load : ") + name), 1) << name;
    }
}

TEST_F(TablesTest, DamagedLineIsSkippedAndTheRestStillLoads) {
    testsupport::TempDir root;
    // Every table gets a file with just a header first. Without that the missing files would log
    // lines of their own and hide the single one expected below.
    for (const char* name : kAllTables)
        WriteTable(root.path(), name, "header\n");
    WriteTable(root.path(), "ItemTable", "header\n1,0,0,1,0,a,\xfe\xfe,i,0,s\n2,0,0,2,0,b,guts,i,0,s\n");
    WriteTable(root.path(), "RewardTable", "header\n101,1,0,10,0,Basic_Offer\n");
    engine::Resources::SetRoot(root.path());

    testsupport::LogCapture log;
    TableMgr& tables = *TableMgr::Instance();
    tables.setUp();
    EXPECT_EQ(tables.ItemTable().Count(), 1u);
    EXPECT_NE(tables.ItemTable().GetRow(2), nullptr);
    EXPECT_EQ(tables.RewardTable().Count(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("ItemTable line 2"), 1);
}

TEST_F(TablesTest, ByteOrderMarkBeforeTheHeaderIsNoProblem) {
    testsupport::TempDir root;
    // EF BB BF is the UTF-8 byte order mark. The escape ends at the m only because m is no hex
    // digit; a header starting with a letter from a to f would need the literal split in two.
    WriteTable(root.path(), "PieceTable", "\xEF\xBB\xBFm_UniqueIndex,m_PictureIndex,m_Sort\r\n1,10,0\r\n");
    engine::Resources::SetRoot(root.path());
    PieceTableList list;
    // Fills a list owned by the test, so the manager's rule of loading once plays no part here.
    TableMgr::setLoadTable(list, "PieceTable");
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetRow(1)->m_PictureIndex, 10);
}

// Stands for a scene's start routine that waits for the tables.
class TableUser : public engine::Behaviour {
public:
    // Records the item count only after the wait is over, so the value shows what a scene would
    // find at that point.
    engine::Routine coStart() {
        co_await TableMgr::Instance()->coSetUp();
        m_nItemsSeen = static_cast<int>(TableMgr::Instance()->ItemTable().Count());
    }
    // Stays at -1 until the routine gets past its wait, which tells a routine still waiting from
    // one that found an empty table and stored 0.
    int m_nItemsSeen = -1;
};

TEST_F(TablesTest, SetUpRoutineFinishesAtOnceAndASecondSceneDoesNotReload) {
    testsupport::TempDir root;
    for (const char* name : kAllTables)
        WriteTable(root.path(), name, "header\n");
    WriteTable(root.path(), "ItemTable", "header\n1,0,0,1,0,a,unit,i,0,s\n");
    engine::Resources::SetRoot(root.path());

    auto* first = engine::GameObject::Create("First")->AddComponent<TableUser>();
    // No frame is stepped between this call and the check, so the count can be 1 only if coSetUp
    // finishes without holding the routine over to a later frame.
    first->StartRoutine(first->coStart());
    EXPECT_EQ(first->m_nItemsSeen, 1) << "the tables are ready within the step the loading started";
    EXPECT_TRUE(TableMgr::Instance()->bIsLoadCheck());

    // Another scene asks again after the designer's file changed on disk: the
    // process keeps what it loaded, nothing twice.
    WriteTable(root.path(), "ItemTable", "header\n1,0,0,1,0,a,unit,i,0,s\n2,0,0,2,0,a,other,i,0,s\n");
    auto* second = engine::GameObject::Create("Second")->AddComponent<TableUser>();
    second->StartRoutine(second->coStart());
    EXPECT_EQ(second->m_nItemsSeen, 1);
    // The direct call must keep the loaded rows just as the routine does. The file now lists two
    // items, so a reload would show as a count of 2 and a row under key 2.
    TableMgr::Instance()->setUp();
    EXPECT_EQ(TableMgr::Instance()->ItemTable().Count(), 1u);
    EXPECT_EQ(TableMgr::Instance()->ItemTable().GetRow(2), nullptr);
}

}  // namespace
