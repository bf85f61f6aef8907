/*
 * Runs DumpSaves on a temporary profile folder and checks its text, its return value and the
 * folder's bytes. Each test seeds the folder through the fixture, closes the preferences, takes a
 * Snapshot, dumps into a string stream and takes a second Snapshot, so a dump that adds, renames
 * or rewrites a file fails. Damaged or absent files still give 0, with the reason in the text; a
 * folder that does not exist gives 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ProfileFixture.h"
#include "game/profile/SaveInspector.h"

namespace {

using profiletest::ProfileTest;

class SaveInspectorTest : public ProfileTest {
protected:
    // Every file in the folder with its bytes, to prove nothing was touched.
    std::map<std::string, std::string> Snapshot() const {
        // Keyed by file name, so comparing two maps catches an added, removed or altered file.
        // Subfolders are not descended into.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            files[entry.path().filename().string()] = ReadRaw(entry.path());
        return files;
    }
};

TEST_F(SaveInspectorTest, PrintsEachFileOrWhyNotAndThePreferencesWithoutWriting) {
    const std::string inventory =
        R"({"m_cArrayData":[{"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,)"
        R"("m_nGrade":1,"m_nGetState":1}]})";
    WriteSave(itemFile(), inventory);
    // Eight characters is a valid Base64 length, so it is the '!' that makes this text
    // undecodable.
    WriteRaw(pictureFile(), "damaged!");
    engine::PlayerPrefs::SetInt("Reg_Gold", 5);
    engine::PlayerPrefs::SetString("Reg_AdsGoldTime", "2024/05/10 10:00:00");
    engine::PlayerPrefs::SetInt("FIRST_LOGIN", 1);
    // Closed before the snapshot, so that a late preference write is not mistaken for one made by
    // the dump.
    engine::PlayerPrefs::Close();
    const auto before = Snapshot();

    std::ostringstream out;
    EXPECT_EQ(DumpSaves(m_dir.path(), out), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("inventory (gkwlakffkslRk): " + inventory + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pictures (qkqhajdrogotkaakfalwkf): cannot be read: not Base64"), std::string::npos)
        << text;
    EXPECT_NE(text.find("reward records (dlrjfanjgkfjqhk): missing"), std::string::npos) << text;
    EXPECT_NE(text.find("Reg_Gold = 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Reg_AdsGoldTime = \"2024/05/10 10:00:00\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Reg_Mute (missing)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"FIRST_LOGIN\" = 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(FileMgr::kDefaultAesKey)), std::string::npos);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SaveInspectorTest, ADamagedPreferenceFileIsReportedAndLeftWhereItIs) {
    engine::PlayerPrefs::Close();
    WriteRaw(prefsPath(), "{not json");
    const auto before = Snapshot();
    std::ostringstream out;
    EXPECT_EQ(DumpSaves(m_dir.path(), out), 0);
    EXPECT_NE(out.str().find("preferences (prefs.json):\n  cannot be read: not JSON"), std::string::npos)
        << out.str();
    EXPECT_EQ(Snapshot(), before);

    std::ostringstream none;
    // The missing folder must be reported, not created on the way.
    EXPECT_EQ(DumpSaves(m_dir / "nowhere", none), 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "nowhere"));
}

}  // namespace
