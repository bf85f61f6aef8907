// The tables the game ships with, as the built resource folder holds them,
// through the real loader and a few of the questions the game asks first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TablesFixture.h"
#include "game/tables/TableData.h"

namespace {

TEST_F(TablesTest, ShippedTablesLoadCleanlyAndAnswerTheStartScreen) {
    const char* assets = std::getenv("SKYHOP_ASSETS");
    ASSERT_NE(assets, nullptr) << "SKYHOP_ASSETS is not set";
    engine::Resources::SetRoot(assets);

    testsupport::LogCapture log;
    TableMgr::Instance()->setUp();
    for (const std::string& line : log.lines()) {
        // The sounds bring their own table; until they do, it is the one allowed gap.
        if (line.find("ERROR. TxT File Load : SoundTable") != std::string::npos)
            continue;
        ADD_FAILURE() << "unexpected log line: " << line;
    }

    // The main screen shows one unit of each grade; both must exist and be obtainable.
    for (ED::ItemGrade grade : {ED::ItemGrade::Normal, ED::ItemGrade::Special}) {
        const ItemTableRow* unit = TableData::getItemRow(ED::ItemType::Unit, grade);
        ASSERT_NE(unit, nullptr) << EnumName(grade);
        EXPECT_FALSE(unit->m_FileName.empty());
        EXPECT_NE(TableData::getRewardRow2(unit->m_UniqueIndex), nullptr) << unit->m_FileName;
    }
    const ItemTableRow* box = TableData::getItemRow(ED::ItemType::Box, ED::ItemGrade::Normal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TableData::getRewardRow2(box->m_UniqueIndex)->m_ItemType,
              static_cast<int32_t>(ED::ItemType::Box));

    // The texts the game asks for, in every language.
    const char* const keys[] = {
        "Sys_Game_Exit",       "Sys_Rate_Us",    "Wrd_Ok",           "Wrd_Cancel",
        "Wrd_Close",           "Later",          "Comment",          "Msg_OneDayDisable",
        "Wrd_Continue",        "Msg_Puzzle_Add", "Msg_Use_Puzzle",   "Msg_Download_Success",
        "Msg_Download_Failed", "Msg_Ads_Failed", "Msg_Save_Failed",  "Msg_Storage_Unavailable",
        "Msg_Open_Elsewhere",  "Wrd_SaveToFile", "Wrd_LoadFromFile", "Msg_SaveFile_Failed",
        "Msg_LoadFile_Failed"};
    for (const char* key : keys) {
        for (const auto& [language, name] : EnumInfo<ED::LanguageType>::entries) {
            if (language == ED::LanguageType::None)
                continue;
            const std::optional<std::string> text = TableData::getStringData(key, language);
            ASSERT_TRUE(text.has_value()) << key << " in " << name;
            EXPECT_FALSE(text->empty()) << key << " in " << name;
            EXPECT_EQ(text->find("$$"), std::string::npos) << key << " in " << name;
        }
    }

    // The gallery's pictures, when drawn, each have their pieces.
    for (const PictureTableRow* picture : TableData::getPictureRow()) {
        EXPECT_FALSE(TableData::getPieceRowList(picture->m_UniqueIndex).empty()) << picture->m_FileName;
    }
}

}  // namespace
