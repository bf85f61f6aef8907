// Every name the game asks the built resources for must be there: a missing
// sprite draws nothing and a missing sound is silent, so the game would go on
// looking unfinished rather than fail. This checks the built folder against
// the names the game uses: the sound types and the sound table, the item
// table's atlases and icons, the box skins and their animations, the glyph
// sets, and the interface and main-screen sprites the screens name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "game/base/ED.h"

namespace fs = std::filesystem;

namespace {

// Without the variable, the path is relative to the working directory, so the result depends on
// where the test is started.
fs::path Assets() {
    const char* env = std::getenv("SKYHOP_ASSETS");
    return env ? fs::path(env) : fs::path("build/assets");
}

class AssetNames : public ::testing::Test {
protected:
    // A skip raised here keeps the test body from running, so the tests may take for granted that
    // the Atlas folder exists and the resource root is set.
    void SetUp() override {
        if (!fs::exists(Assets() / "Atlas"))
            GTEST_SKIP() << "the resources are not built at " << Assets();
        engine::Resources::SetRoot(Assets());
    }
    // A failed load is recorded as a test failure but still returns null, so callers assert on the
    // result before they use it.
    std::shared_ptr<engine::SpriteAtlas> Atlas(const std::string& path) {
        auto atlas = engine::SpriteAtlas::Load(path);
        EXPECT_NE(atlas, nullptr) << path;
        return atlas;
    }
};

// The rows of a built table, split at commas, header first.
std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
    // A file that cannot be opened yields no rows rather than an error, which is why each caller
    // first asserts on the row count.
    std::ifstream in(Assets() / "Data" / (name + ".csv"));
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Tables with Windows line ends would otherwise keep a carriage return in the last cell,
        // and neither a header name nor a file name there would match.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        // Splits at every comma, with no regard for quotes. An empty cell at the end of a line is
        // dropped: "a,b," gives two cells, so a row can be shorter than its header.
        while (std::getline(ss, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

size_t Column(const std::vector<std::string>& header, const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return i;
    // The failure is recorded and index 0 is returned, so the caller runs on with a valid index
    // for a non-empty header while the test is still marked as failed.
    ADD_FAILURE() << "no column " << name;
    return 0;
}

bool SoundFileExists(const std::string& name) {
    return fs::exists(Assets() / "Sound" / (name + ".wav")) ||
           fs::exists(Assets() / "Sound" / (name + ".ogg"));
}

}  // namespace

// Checks both directions: each file the table names must exist, and each named sound type must
// have both a clip and a row. The set gathered in the first loop answers the second loop's row
// lookups.
TEST_F(AssetNames, EverySoundTypeHasItsClipAndATableRow) {
    const auto rows = ReadTable("SoundTable");
    ASSERT_FALSE(rows.empty());
    const size_t file = Column(rows[0], "m_FileName");
    std::set<std::string> inTable;
    for (size_t r = 1; r < rows.size(); ++r) {
        // Stops the test before a short row is indexed past its end.
        ASSERT_GT(rows[r].size(), file);
        inTable.insert(rows[r][file]);
        EXPECT_TRUE(SoundFileExists(rows[r][file]))
            << "the sound table names a missing clip: " << rows[r][file];
    }
    // Walks the enum by value up to End, which is itself left out. A value without a name comes
    // back as empty text and is passed over.
    for (int v = 0; v < static_cast<int>(ED::SoundType::End); ++v) {
        const std::string_view name = EnumName(static_cast<ED::SoundType>(v));
        if (name.empty())
            continue;  // 21 is unused
        EXPECT_TRUE(SoundFileExists(std::string(name))) << "no clip for " << name;
        EXPECT_TRUE(inTable.count(std::string(name))) << "no sound-table row for " << name;
    }
}

TEST_F(AssetNames, ItemTableAtlasesAndIconsExist) {
    const auto rows = ReadTable("ItemTable");
    // The header counts as a row, so more than one is needed; a table with only a header would
    // pass the loop below without checking anything.
    ASSERT_GT(rows.size(), 1u);
    const size_t res = Column(rows[0], "m_Resources"), icon = Column(rows[0], "m_Icon"),
                 shadow = Column(rows[0], "m_Icon_Shadow");
    auto main = Atlas("[Atlas]/Atlas_Main");
    ASSERT_NE(main, nullptr);
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        ASSERT_GT(row.size(), shadow);
        const bool atlasThere = fs::exists(Assets() / "Atlas" / (row[res] + ".json"));
        EXPECT_TRUE(atlasThere) << "item " << row[0] << " names a missing atlas: " << row[res];
        // An icon may sit in the main atlas or in the item's own. The main one is asked first, and
        // atlasThere guards the second lookup, so an atlas whose file is missing is reported above
        // and not loaded here.
        EXPECT_TRUE(main->HasSprite(row[icon]) ||
                    (atlasThere && Atlas("Atlas/" + row[res])->HasSprite(row[icon])))
            << "item " << row[0] << " has a missing icon: " << row[icon];
        EXPECT_TRUE(main->HasSprite(row[shadow]) ||
                    (atlasThere && Atlas("Atlas/" + row[res])->HasSprite(row[shadow])))
            << "item " << row[0] << " has a missing icon shadow: " << row[shadow];
    }
}

// Four colours in two kinds make eight skins, from "cubelet1_normal" to "cubelet4_puzzle", each
// with six animations: 48 lookups in all.
TEST_F(AssetNames, BoxSkinsHaveEveryAnimation) {
    auto box = Atlas("[Atlas]/Atlas_Box");
    ASSERT_NE(box, nullptr);
    for (int colour = 1; colour <= 4; ++colour) {
        for (const char* kind : {"normal", "puzzle"}) {
            const std::string skin = "cubelet" + std::to_string(colour) + "_" + kind;
            for (const char* anim :
                 {"idle", "landing_left", "landing_right", "landing_perfect", "crash_left", "crash_right"}) {
                const auto* a = box->GetAnimation(skin, anim);
                // Ends the test at the first missing animation, because the lines below read
                // through the pointer.
                ASSERT_NE(a, nullptr) << skin << " has no " << anim;
                // With no frames the loop below would check nothing and pass, so an empty
                // animation has to fail here.
                EXPECT_FALSE(a->frames.empty());
                for (const auto& frame : a->frames)
                    EXPECT_TRUE(box->HasSprite(frame)) << skin << "/" << anim << ": " << frame;
            }
        }
    }
}

TEST_F(AssetNames, GlyphSetsHaveDigitsAndSigns) {
    auto font = Atlas("[Atlas]/Atlas_Font");
    ASSERT_NE(font, nullptr);
    // Each set needs ten digits and five signs, from "num1_0" to "num5_dot", which makes 75
    // sprites.
    for (int set = 1; set <= 5; ++set) {
        const std::string prefix = "num" + std::to_string(set) + "_";
        for (int d = 0; d <= 9; ++d)
            EXPECT_TRUE(font->HasSprite(prefix + std::to_string(d))) << prefix << d;
        for (const char* sign : {"plus", "get", "colon", "comma", "dot"})
            EXPECT_TRUE(font->HasSprite(prefix + sign)) << prefix << sign;
    }
}

TEST_F(AssetNames, SpritesTheScreensNameExist) {
    struct Want {
        const char* atlas;
        std::vector<std::string> sprites;
    };
    // This list is kept by hand: a sprite that a screen starts to name is only checked once it is
    // added here, under the atlas that holds it.
    const Want wants[] = {
        {"[Atlas]/Atlas_Main",
         {"icon_skin_normal", "icon_skin_gut", "bg_01", "bg_02", "go_eng", "go_cns", "go_cnt", "icon_coin",
          "icon_sound_on", "icon_sound_off", "icon_bibe_on", "icon_bibe_off", "toggle_2", "toggle_3",
          "toggle_4", "button_5"}},
        {"Atlas/Effect Atlas", {"icon_puzzle1", "icon_puzzle2", "icon_puzzle3", "icon_puzzle4"}},
        {"Atlas/Main Atlas",
         {"mainidle_normal_body0", "mainidle_guts_body0", "mainidle_normal_back0", "mainidle_guts_back0",
          "mainjump_normal0", "mainjump_guts0", "skyhop_normal_fall_right0", "skyhop_guts_fall_right0",
          "vomit_b0", "vomit_p0", "vomit_r0", "vomit_y0"}},
    };
    for (const Want& want : wants) {
        auto atlas = Atlas(want.atlas);
        ASSERT_NE(atlas, nullptr);
        for (const auto& s : want.sprites)
            EXPECT_TRUE(atlas->HasSprite(s)) << want.atlas << ": " << s;
    }
    // The picture atlas must load even before the gallery's pictures arrive.
    EXPECT_NE(Atlas("[Atlas]/Atlas_Picture"), nullptr);
    // These atlases are only checked for loading; none of their sprites is looked up here.
    EXPECT_NE(Atlas("Atlas/Background Atlas"), nullptr);
    EXPECT_NE(Atlas("Atlas/Unit Atlas"), nullptr);
    EXPECT_NE(Atlas("Atlas/InGame Atlas"), nullptr);
}
