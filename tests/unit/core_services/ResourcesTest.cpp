/*
 * Checks how resource names become files under one root folder, how their text is loaded, and how
 * that root is chosen at start. Names may put folders in brackets, and the caller's list of
 * extensions completes them. The root is global state, so the fixture sets it for each test and
 * puts the old one back afterwards. Much of the checking is about the log: a name that is merely
 * not found stays silent in Resolve, a refused name is an error there, and LoadText reports either
 * one exactly once.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Resources.h"

namespace core_services_test {
namespace {

using engine::Resources;

// Builds a small asset tree in one temporary folder and a file that must stay out of reach in
// another. The previous root is remembered before it is replaced, so tests elsewhere in the same
// process do not inherit a deleted folder.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = Resources::Root();
        WriteBytes(root / "Data" / "ItemTable.csv", "\xEF\xBB\xBFid,name\n1,상자\n");
        WriteBytes(root / "Atlas" / "Atlas_Main.png", "png");
        WriteBytes(root / "Atlas" / "Atlas_Main.json", "{}");
        WriteBytes(root / "Atlas" / "Main Atlas.txt", "spaces are fine");
        WriteBytes(root / "Sound" / "jump.ogg", "ogg");
        WriteBytes(root / "Sound" / "land.wav", "wav");
        WriteBytes(root / "Sound" / "land.ogg", "ogg");
        WriteBytes(root / "UI" / "Prefab" / "Popup_Notice.json", "{}");
        // A folder whose name ends in .csv: a check that only asks whether the path exists would
        // accept it as a table.
        std::filesystem::create_directories(root / "Data" / "Folder.csv");
        // Something a path escaping the root would reach.
        WriteBytes(outside / "secret.csv", "not a resource");
        Resources::SetRoot(root.path());
    }
    void TearDown() override { Resources::SetRoot(m_oldRoot); }

    TempDir root;
    TempDir outside;

private:
    std::filesystem::path m_oldRoot;
};

TEST_F(ResourcesTest, EnginePathsResolveToFilesUnderTheRoot) {
    using Exts = std::vector<std::string>;
    // Extensions are tried in the given order. An empty extension uses the path as written, while
    // an empty list leaves nothing to try and so finds nothing, even for a sound that exists.
    const struct {
        const char* path;
        Exts extensions;
        const char* expected;  // relative to the root; nullptr when nothing is found
    } cases[] = {
        {"[Data]/ItemTable", {".csv"}, "Data/ItemTable.csv"},
        {"[Atlas]/Atlas_Main", {".png"}, "Atlas/Atlas_Main.png"},
        {"[Atlas]/Atlas_Main", {".json"}, "Atlas/Atlas_Main.json"},
        {"Atlas/Main Atlas", {".txt"}, "Atlas/Main Atlas.txt"},
        {"[Sound]/jump", {".wav", ".ogg"}, "Sound/jump.ogg"},
        {"[Sound]/land", {".wav", ".ogg"}, "Sound/land.wav"},  // the first extension wins
        {"[UI]/[Prefab]/Popup_Notice", {".json"}, "UI/Prefab/Popup_Notice.json"},
        {"Data/ItemTable.csv", {""}, "Data/ItemTable.csv"},
        {"[Data]/ItemTable", {".txt"}, nullptr},
        {"[Data]/Missing", {".csv"}, nullptr},
        {"[Data]/Folder", {".csv"}, nullptr},  // a folder is not a resource
        {"[Sound]/jump", {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        auto found = Resources::Resolve(c.path, c.extensions);
        if (c.expected) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, root / c.expected);
        } else {
            EXPECT_EQ(found, std::nullopt);
        }
        // Not finding is the caller's to report; only refusals are logged here.
        EXPECT_EQ(log.count(), 0u) << log.All();
    }
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootAreRefused) {
    // Without its extension, this names the file in the other temporary folder. If both folders
    // share a parent, joining it to the root and adding .csv would reach that file, so the refusal
    // is not just a missing file.
    const std::string outsideRel = "../" + outside.path().filename().string() + "/secret";
    // The entry with a zero byte passes its full length of 21. Without it the string would end
    // after 16 characters as "[Data]/ItemTable", a valid name that resolves. The later entries are
    // malformed rather than escaping: empty parts and brackets that do not pair up.
    const std::string cases[] = {
        "/etc/passwd",
        outside.path().string() + "/secret",
        "..",
        outsideRel,
        "[Data]/../../" + outside.path().filename().string() + "/secret",
        "[..]/secret",
        "Data/./ItemTable",
        "Data\\ItemTable",
        "..\\..\\secret",
        std::string("[Data]/ItemTable\0.exe", 21),
        "",
        "Data//ItemTable",
        "Data/",
        "[]/ItemTable",
        "[Data/ItemTable",
        "Data]/ItemTable",
    };
    for (const std::string& path : cases) {
        // PrintToString writes control characters as escapes, so the entry with the zero byte
        // stays readable in a failure message.
        SCOPED_TRACE(testing::PrintToString(path));
        LogCapture log;
        // The empty extension is in the list so that a name such as /etc/passwd could match as it
        // stands if it were not refused.
        EXPECT_EQ(Resources::Resolve(path, {".csv", ""}), std::nullopt);
        ASSERT_EQ(log.count(), 1u) << log.All();
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        // The refused name may be part of the message, but its zero byte must not get into the
        // log.
        EXPECT_EQ(log.lines()[0].text.find('\0'), std::string::npos);

        log.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt);
        // One line in total: LoadText must not add a "not found" of its own to the refusal already
        // logged.
        EXPECT_EQ(log.count(), 1u) << log.All();
    }
}

TEST_F(ResourcesTest, LoadTextReturnsTheTextWithoutAByteOrderMark) {
    // The caller gives no extension here. The three names end in .csv, .txt and .json on disk, so
    // LoadText has to try all of these.
    EXPECT_EQ(Resources::LoadText("[Data]/ItemTable"), "id,name\n1,상자\n");
    EXPECT_EQ(Resources::LoadText("Atlas/Main Atlas"), "spaces are fine");
    EXPECT_EQ(Resources::LoadText("[UI]/[Prefab]/Popup_Notice"), "{}");

    LogCapture log;
    EXPECT_EQ(Resources::LoadText("[Data]/NoSuchTable"), std::nullopt);
    ASSERT_EQ(log.count(), 1u);
    // The message carries the name as the caller wrote it, brackets included, so it can be
    // searched for in the code or data.
    EXPECT_TRUE(log.Contains("[Data]/NoSuchTable"));
    // A sound is not a text resource, even though the name exists.
    EXPECT_EQ(Resources::LoadText("[Sound]/jump"), std::nullopt);
}

TEST_F(ResourcesTest, NothingResolvesBeforeARootIsSet) {
    // An empty path takes the root away. TearDown restores the earlier one, so this does not leak
    // into other tests.
    Resources::SetRoot({});
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("[Data]/ItemTable"), std::nullopt);
    EXPECT_EQ(log.count(), 1u);
}

// The order is the flag, then the environment variable, then the assets folder next to the
// program. The first one given is final: if its folder is missing, the search ends with an error
// instead of moving on to the next.
TEST(ResourcesRoot, TheFirstChoiceGivenDecidesAndMustExist) {
    TempDir exeDir, fromEnv, fromFlag;
    std::filesystem::create_directories(exeDir / "assets");

    {
        ScopedEnv env("SKYHOP_ASSETS", fromEnv.path().string());
        auto found = Resources::FindAssetsRoot(exeDir.path(), fromFlag.path().string(), "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, fromFlag.path());
        found = Resources::FindAssetsRoot(exeDir.path(), "", "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, fromEnv.path());
        // A wrong --assets is an error even though other folders exist.
        found = Resources::FindAssetsRoot(exeDir.path(), (fromFlag / "nope").string(), "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, std::nullopt);
        EXPECT_NE(found.error.find("nope"), std::string::npos);
        EXPECT_NE(found.error.find("--assets"), std::string::npos);
    }
    {
        // The assets folder beside the program exists, yet a wrong variable must not fall back to
        // it. The error names the variable so the user knows what to correct.
        ScopedEnv env("SKYHOP_ASSETS", (fromEnv / "nope").string());
        auto found = Resources::FindAssetsRoot(exeDir.path(), "", "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, std::nullopt);
        EXPECT_NE(found.error.find("SKYHOP_ASSETS"), std::string::npos);
    }
    // A variable set to an empty string counts as not set, so both rounds must end at the default
    // folder.
    for (std::optional<std::string> unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
        ScopedEnv env("SKYHOP_ASSETS", unset);
        auto found = Resources::FindAssetsRoot(exeDir.path(), "", "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, exeDir / "assets");
        EXPECT_TRUE(found.error.empty());
        // fromFlag stands in for a program folder without assets in it, and the error has to name
        // the full path that was tried.
        found = Resources::FindAssetsRoot(fromFlag.path(), "", "SKYHOP_ASSETS");
        EXPECT_EQ(found.folder, std::nullopt);
        EXPECT_NE(found.error.find((fromFlag / "assets").string()), std::string::npos);
    }
}

}  // namespace
}  // namespace core_services_test
