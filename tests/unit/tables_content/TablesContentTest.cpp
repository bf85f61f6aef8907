// Checks the shipped tables for the mistakes that would break the game on a
// player's phone: a row the loader reads wrongly, a text missing in one language,
// an inventory that cannot be built on the first start, a gallery that cannot be
// laid out. The tables are read the way the game reads them (header skipped, cells
// split at every comma, no quoting), by a splitter of its own so that the check
// does not share a fault with the loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/gallery/GalleryContent.h"

namespace {

namespace fs = std::filesystem;

struct Row {
    int line = 0;  // 1-based line in the file, for the messages
    std::vector<std::string> cells;
};

struct Table {
    bool found = false;
    std::string text;
    std::vector<std::string> header;
    std::vector<Row> rows;
    std::vector<int> blankLines;  // blank lines before the end: the loader would take them as rows
};

struct Layout {
    const char* name;
    std::vector<std::string> fields;
    std::set<size_t> integerColumns;
    bool integerKey;  // the key is column 0
};

// The seven tables in loading order, with their columns.
const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {"ItemTable",
         {"m_UniqueIndex", "m_NameIndex", "m_ItemType", "m_ItemGrade", "m_RewardIndex", "m_Resources",
          "m_FileName", "m_Icon", "m_Sort", "m_Icon_Shadow"},
         {0, 1, 2, 3, 4, 8},
         true},
        {"RewardTable",
         {"m_UniqueIndex", "m_RewardIndex", "m_ItemType", "m_RewardType", "m_RewardValue", "m_RewardStr"},
         {0, 1, 2, 3, 4},
         true},
        {"ItemStringTable", {"m_Name", "m_Kor", "m_Jap", "m_Eng", "m_Ch_S", "m_Ch_T"}, {0}, true},
        {"StringTable", {"m_Name", "m_Kor", "m_Jap", "m_Eng", "m_Ch_S", "m_Ch_T"}, {}, false},
        {"PictureTable",
         {"m_UniqueIndex", "m_NameIndex", "m_InfoIndex", "m_Resources", "m_FileName", "m_Sort", "m_Frame"},
         {0, 1, 2, 5},
         true},
        {"PieceTable", {"m_UniqueIndex", "m_PictureIndex", "m_Sort"}, {0, 1, 2}, true},
        {"SoundTable", {"m_UniqueIndex", "m_FileName", "m_KeyWord", "m_Type"}, {0, 3}, true},
    };
    return all;
}

std::vector<std::string> splitCells(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',') {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// A line ends at a line feed, a carriage return, or both.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    // The line end of the last row, then one blank last line, which is no row.
    for (int i = 0; i < 2 && lines.size() > 1 && lines.back().empty(); ++i) {
        lines.pop_back();
    }
    return lines;
}

// The loader's integer: decimal, 32-bit, blanks around and a sign allowed. A cell
// that does not parse would silently become 0, which is why the content must not
// hold one.
std::optional<int32_t> parseInt(const std::string& cell) {
    size_t b = cell.find_first_not_of(" \t");
    size_t e = cell.find_last_not_of(" \t");
    if (b == std::string::npos) {
        return std::nullopt;
    }
    std::string s = cell.substr(b, e - b + 1);
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 10 ||
        !std::all_of(s.begin() + i, s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int64_t v = std::stoll(s);
    if (v < INT32_MIN || v > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(v);
}

bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = lead < 0x80             ? 0
                       : (lead & 0xE0) == 0xC0 ? 1
                       : (lead & 0xF0) == 0xE0 ? 2
                       : (lead & 0xF8) == 0xF0 ? 3
                                               : 4;
        if (extra == 4 || i + extra >= text.size() + (extra == 0)) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

fs::path assetsDir() {
    const char* dir = std::getenv("SKYHOP_ASSETS");
    return dir ? fs::path(dir) : fs::path("assets");
}

Table loadTable(const std::string& name) {
    Table table;
    std::ifstream in(assetsDir() / "Data" / (name + ".csv"), std::ios::binary);
    if (!in) {
        return table;
    }
    table.found = true;
    std::stringstream buffer;
    buffer << in.rdbuf();
    table.text = buffer.str();
    std::vector<std::string> lines = splitLines(table.text);
    table.header = splitCells(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            table.blankLines.push_back(static_cast<int>(i + 1));
        } else {
            table.rows.push_back({static_cast<int>(i + 1), splitCells(lines[i])});
        }
    }
    return table;
}

int cellInt(const Row& row, size_t column) {
    return parseInt(row.cells.at(column)).value_or(0);
}

// What the first start needs of a table, looked up the way the inventory does.
struct Tables {
    Table item = loadTable("ItemTable");
    Table reward = loadTable("RewardTable");
    Table itemString = loadTable("ItemStringTable");
    Table strings = loadTable("StringTable");
    Table picture = loadTable("PictureTable");
    Table piece = loadTable("PieceTable");
};

constexpr int kUnit = 0, kBox = 1;
constexpr int kNormal = 1, kSpecial = 2;
constexpr int kBasicOffer = 10, kBasicRand = 12;

// The first reward row that names the item: the one through which it is obtained.
const Row* rewardOf(const Table& reward, int itemIndex) {
    for (const Row& row : reward.rows) {
        if (cellInt(row, 1) == itemIndex) {
            return &row;
        }
    }
    return nullptr;
}

const Row* firstItem(const Table& item, int type, int grade) {
    for (const Row& row : item.rows) {
        if (cellInt(row, 2) == type && cellInt(row, 3) == grade) {
            return &row;
        }
    }
    return nullptr;
}

// Names the table in the test's messages instead of dumping its bytes.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

class TableFile : public testing::TestWithParam<Layout> {};

TEST_P(TableFile, EveryRowIsReadAsItsLayoutSays) {
    const Layout& layout = GetParam();
    Table table = loadTable(layout.name);
    if (!table.found && std::string(layout.name) == "SoundTable") {
        GTEST_SKIP() << "SoundTable comes with the sounds and is not built yet";
    }
    ASSERT_TRUE(table.found) << layout.name << ".csv is missing from " << assetsDir();
    ASSERT_TRUE(isValidUtf8(table.text)) << layout.name << " is not UTF-8";
    EXPECT_EQ(table.header, layout.fields) << layout.name << ": header does not match the column layout";
    EXPECT_TRUE(table.blankLines.empty())
        << layout.name << ": blank line " << table.blankLines.front() << " would be read as a broken row";

    std::set<std::string> textKeys;
    std::set<int32_t> intKeys;
    for (const Row& row : table.rows) {
        SCOPED_TRACE(std::string(layout.name) + " line " + std::to_string(row.line));
        // More cells than columns means a comma inside a text, which shifts nothing
        // but cuts the text short; fewer means the row is dropped.
        ASSERT_EQ(row.cells.size(), layout.fields.size());
        for (size_t column : layout.integerColumns) {
            EXPECT_TRUE(parseInt(row.cells[column]).has_value())
                << layout.fields[column] << " \"" << row.cells[column] << "\" is not a number";
        }
        // A repeated key is dropped without a word by the loader.
        if (layout.integerKey) {
            EXPECT_TRUE(intKeys.insert(cellInt(row, 0)).second) << "key " << row.cells[0] << " repeated";
        } else {
            EXPECT_FALSE(row.cells[0].empty()) << "empty key";
            EXPECT_TRUE(textKeys.insert(row.cells[0]).second) << "key " << row.cells[0] << " repeated";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableFile, testing::ValuesIn(layouts()),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST(LocalisedText, EveryTextTheGameAsksForIsThereInAllFiveLanguages) {
    Tables t;
    // The keys the screens and popups ask for by name.
    std::vector<std::string> asked = {
        "Sys_Game_Exit",       "Sys_Rate_Us",    "Wrd_Ok",         "Wrd_Cancel",
        "Wrd_Close",           "Later",          "Comment",        "Msg_OneDayDisable",
        "Wrd_Continue",        "Msg_Puzzle_Add", "Msg_Use_Puzzle", "Msg_Download_Success",
        "Msg_Download_Failed", "Msg_Ads_Failed", "Msg_Save_Failed", "Msg_Storage_Unavailable", "Msg_Open_Elsewhere"};
    // The story's sixteen captions.
    for (int i = 0; i < 16; ++i)
        asked.push_back((i < 10 ? "Story_Text_0" : "Story_Text_") + std::to_string(i));
    std::set<std::string> keys;
    for (const Row& row : t.strings.rows) {
        keys.insert(row.cells.at(0));
    }
    for (const std::string& key : asked) {
        EXPECT_TRUE(keys.count(key)) << "StringTable has no \"" << key << "\"; the game would show nothing";
    }

    // There is no fall-back between languages: an empty cell is an empty label.
    static const char* kLanguage[] = {
        "", "Korean", "Japanese", "English", "Simplified Chinese", "Traditional Chinese"};
    for (const Table* table : {&t.strings, &t.itemString}) {
        for (const Row& row : table->rows) {
            ASSERT_EQ(row.cells.size(), 6u) << "line " << row.line;
            for (size_t column = 1; column < 6; ++column) {
                const std::string& text = row.cells[column];
                SCOPED_TRACE(row.cells[0] + " in " + kLanguage[column]);
                if (text.empty()) {
                    ADD_FAILURE() << "empty text";
                    continue;
                }
                // The story's appended captions begin with what joins them to the
                // caption before: a space or a line break.
                const bool joins = row.cells[0].starts_with("Story_Text_");
                EXPECT_FALSE((!joins && text.front() == ' ') || text.back() == ' ') << "\"" << text << "\"";
                if (table == &t.itemString) {
                    // Picture titles and captions are shown as they stand.
                    EXPECT_EQ(text.find("$$"), std::string::npos) << "\"$$\" would show as it is";
                    continue;
                }
                EXPECT_EQ(text.find("$$$"), std::string::npos) << "\"$$$\" breaks the line before a '$'";
                EXPECT_FALSE((!joins && text.starts_with("$$")) || text.ends_with("$$"))
                    << "a line break at the edge leaves an empty line";
            }
        }
    }
}

TEST(Inventory, FirstStartWearsOneUnitAndOneBoxAndOwnsTheSpecialUnit) {
    Tables t;
    ASSERT_TRUE(t.item.found && t.reward.found);

    std::map<int, std::vector<int>> offered, drawn;  // type -> item indices
    for (const Row& item : t.item.rows) {
        int index = cellInt(item, 0), type = cellInt(item, 2), grade = cellInt(item, 3);
        SCOPED_TRACE("item " + std::to_string(index));
        EXPECT_TRUE(type == kUnit || type == kBox) << "type " << type;
        EXPECT_TRUE(grade == kNormal || grade == kSpecial) << "grade " << grade;
        const Row* reward = rewardOf(t.reward, index);
        if (reward && cellInt(*reward, 3) == kBasicOffer) {
            offered[type].push_back(index);
        } else if (reward && cellInt(*reward, 3) == kBasicRand) {
            drawn[type].push_back(index);
        }
    }
    // Exactly one worn item of each kind: the run loads the worn unit's character.
    EXPECT_EQ(offered[kUnit].size(), 1u);
    EXPECT_EQ(offered[kBox].size(), 1u);
    EXPECT_EQ(drawn[kBox].size(), 3u) << "three box looks drawn at random";
    EXPECT_TRUE(drawn[kUnit].empty()) << "a unit's look is never drawn";
    if (offered[kUnit].size() == 1) {
        const Row* worn = firstItem(t.item, kUnit, kNormal);
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(cellInt(*worn, 0), offered[kUnit][0]) << "the worn unit is the normal one";
    }

    // The special unit is owned from the start and the main screen switches to it
    // through its reward row, so it needs one, and one that neither wears it nor
    // draws a look for it.
    const Row* special = firstItem(t.item, kUnit, kSpecial);
    ASSERT_NE(special, nullptr) << "no special unit";
    const Row* specialReward = rewardOf(t.reward, cellInt(*special, 0));
    ASSERT_NE(specialReward, nullptr) << "the special unit has no reward row and would never be owned";
    EXPECT_NE(cellInt(*specialReward, 3), kBasicOffer);
    EXPECT_NE(cellInt(*specialReward, 3), kBasicRand);

    // The play scene loads a unit's character by its file name; both must have one.
    std::set<std::string> unitFiles;
    for (const Row* unit : {firstItem(t.item, kUnit, kNormal), special}) {
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->cells[5].empty()) << "unit " << unit->cells[0] << " names no atlas";
        EXPECT_FALSE(unit->cells[6].empty()) << "unit " << unit->cells[0] << " names no character";
        unitFiles.insert(unit->cells[6]);
    }
    EXPECT_EQ(unitFiles.size(), 2u) << "both units load the same character";
}

TEST(Inventory, EveryRewardRowGivesAnItemOfItsOwnType) {
    Tables t;
    ASSERT_FALSE(t.reward.rows.empty());
    std::map<int, int> typeOfItem;
    for (const Row& item : t.item.rows) {
        typeOfItem.emplace(cellInt(item, 0), cellInt(item, 2));
    }
    for (const Row& reward : t.reward.rows) {
        SCOPED_TRACE("reward " + reward.cells.at(0));
        auto it = typeOfItem.find(cellInt(reward, 1));
        ASSERT_NE(it, typeOfItem.end()) << "gives item " << reward.cells[1] << ", which does not exist";
        // The first start files the reward record under this type.
        EXPECT_EQ(cellInt(reward, 2), it->second);
    }
}

TEST(Gallery, PicturesPiecesAndTheirTextsFitTogether) {
    Tables t;
    if (t.picture.rows.empty() && t.piece.rows.empty()) {
        GTEST_SKIP() << "no gallery pictures authored yet";
    }
    // The carousel sets up its first card, the right neighbour and the last card apart.
    EXPECT_GE(t.picture.rows.size(), 3u);

    std::set<int> itemStrings;
    for (const Row& row : t.itemString.rows) {
        itemStrings.insert(cellInt(row, 0));
    }
    std::map<int, std::vector<int>> slots;  // picture -> slots of its pieces
    std::set<int> sorts;
    for (const Row& picture : t.picture.rows) {
        SCOPED_TRACE("picture " + picture.cells.at(0));
        slots[cellInt(picture, 0)];
        EXPECT_TRUE(itemStrings.count(cellInt(picture, 1))) << "title text missing";
        EXPECT_TRUE(itemStrings.count(cellInt(picture, 2))) << "caption text missing";
        // The saved file's name is the part between the first and the second '_'.
        const std::string& file = picture.cells[4];
        size_t first = file.find('_');
        EXPECT_TRUE(first != std::string::npos &&
                    file.substr(first + 1, file.find('_', first + 1) - first - 1) != "")
            << "\"" << file << "\" gives no file name to save under";
        EXPECT_FALSE(picture.cells[6].empty()) << "no frame";
        EXPECT_TRUE(sorts.insert(cellInt(picture, 5)).second) << "gallery position repeated";
    }
    for (const Row& piece : t.piece.rows) {
        SCOPED_TRACE("piece " + piece.cells.at(0));
        // The owned piece is stored by its index, and 0 means "missing".
        EXPECT_NE(cellInt(piece, 0), 0);
        auto it = slots.find(cellInt(piece, 1));
        ASSERT_NE(it, slots.end()) << "belongs to no picture";
        it->second.push_back(cellInt(piece, 2));
    }
    for (auto& [picture, pieceSlots] : slots) {
        std::sort(pieceSlots.begin(), pieceSlots.end());
        std::vector<int> expected(pieceSlots.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            expected[i] = static_cast<int>(i);
        }
        EXPECT_FALSE(pieceSlots.empty()) << "picture " << picture << " has no pieces";
        EXPECT_EQ(pieceSlots, expected) << "picture " << picture << ": slots must be 0..n-1, each once";
    }
    // Each picture's frame shape is one the cards carry, with one cover per piece.
    for (const Row& picture : t.picture.rows) {
        SCOPED_TRACE("picture " + picture.cells.at(0));
        const content::gallery::FrameShape* shape = nullptr;
        for (const auto& f : content::gallery::kFrames)
            if (f.name == picture.cells[6])
                shape = &f;
        ASSERT_NE(shape, nullptr) << "no frame shape \"" << picture.cells[6] << "\"";
        EXPECT_EQ(static_cast<size_t>(shape->cols * shape->rows), slots[cellInt(picture, 0)].size())
            << "the frame's covers and the picture's pieces differ in number";
    }
}

}  // namespace
