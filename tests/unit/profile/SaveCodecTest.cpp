/*
 * Follows a save record through its layers and back: ToJsonText and FromJsonText turn it into JSON
 * and back, Encrypt and Decrypt turn that JSON into Base64 cipher text and back, and setSaveAES
 * and setLoadAES add the file. The plain TEST cases work on strings alone and pin exact bytes or
 * exact refusals. The SaveFileTest cases need the fixture, which points FileMgr at a fresh folder,
 * so that itemFile() and FileMgr::getItemDataLoad() mean the same file. They cover round trips,
 * damaged files, and saves that fail or stop halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "support/SaveCodecVectors.h"

namespace {

using profiletest::ProfileTest;

// The fixture's WriteSave uses this constant too. FileMgr::getItemDataLoad() takes no key, so the
// tests that load through it hold only while it decrypts with this same one.
constexpr std::string_view kKey = FileMgr::kDefaultAesKey;

// The arguments stand in the order in which ToJsonText writes the members, so Item(9, 40, 7, 6, 2)
// has unique index 40 and state 2.
cItemData Item(int32_t view, int32_t unique, int32_t select, int32_t grade, int32_t state) {
    cItemData d;
    d.m_nViewItemIndex = view;
    d.m_nUniqueIndex = unique;
    d.m_nIsSelect = select;
    d.m_nGrade = grade;
    d.m_nGetState = state;
    return d;
}

// The comparison is on text, not on parsed JSON, so a changed member order, an added space or a
// renamed member fails here even if the result would still parse.
TEST(SaveJsonText, ExamplesComeOutByteForByte) {
    FileMgr::cItemDataSave items;
    items.m_cArrayData.push_back(Item(1, 1, 1, 1, 1));
    EXPECT_EQ(
        FileUtils::ToJsonText(items),
        R"({"m_cArrayData":[{"m_nViewItemIndex":1,"m_nUniqueIndex":1,"m_nIsSelect":1,"m_nGrade":1,"m_nGetState":1}]})");

    FileMgr::cPictureDataSave pictures;
    pictures.m_cArrayData.push_back(cPictureData{3, {0, 31, 0, 33}});
    EXPECT_EQ(FileUtils::ToJsonText(pictures),
              R"({"m_cArrayData":[{"m_nUniqueIndex":3,"m_aryHavedPiece":[0,31,0,33]}]})");

    FileMgr::cRewardDataSave rewards;
    rewards.m_cArrayData.push_back(cRewardData{7, 2, 0, 10, 0});
    EXPECT_EQ(
        FileUtils::ToJsonText(rewards),
        R"({"m_cArrayData":[{"m_nUniqueIndex":7,"m_nRewardResult":2,"m_nPopEnable":0,"m_nRewardType":10,"m_nItemType":0}]})");
}

// An empty list must come out as [] at both levels, the outer array and a picture's pieces;
// leaving the member out or writing null would fail.
TEST(SaveJsonText, AbsentArraysAreWrittenEmpty) {
    EXPECT_EQ(FileUtils::ToJsonText(FileMgr::cItemDataSave{}), R"({"m_cArrayData":[]})");
    FileMgr::cPictureDataSave pictures;
    pictures.m_cArrayData.push_back(cPictureData{5, {}});
    EXPECT_EQ(FileUtils::ToJsonText(pictures),
              R"({"m_cArrayData":[{"m_nUniqueIndex":5,"m_aryHavedPiece":[]}]})");
}

// FromJsonText merges into the object it is given, so a caller that wants only what the text holds
// must pass a fresh one. Here 8 becomes 40 and 5 becomes 2, while 9, 7 and 6 stay because the text
// does not name their members.
TEST(SaveJsonText, ReadingOverwritesOnlyWhatTheTextHolds) {
    cItemData item = Item(9, 8, 7, 6, 5);
    // m_nGrade missing, an unknown member, members out of order.
    ASSERT_TRUE(
        FileUtils::FromJsonText(item, R"({"m_nGetState":2,"m_nExtra":[1,{"a":0}],"m_nUniqueIndex":40})"));
    EXPECT_EQ(item, Item(9, 40, 7, 6, 2));

    // A null array counts as present and empty: it clears the 4 and 5 instead of leaving them,
    // unlike a member that is missing.
    cPictureData picture{1, {4, 5}};
    ASSERT_TRUE(FileUtils::FromJsonText(picture, R"({"m_aryHavedPiece":null})"));
    EXPECT_TRUE(picture.m_aryHavedPiece.empty());
}

// Reading an item is all or nothing. The two large numbers lie one step outside the int32_t range
// at either end, and in the text with m_nGrade true, the valid m_nGetState beside it must not be
// taken over either: it stays 5.
TEST(SaveJsonText, AKnownMemberOfTheWrongKindIsDamageAndChangesNothing) {
    const std::vector<std::string> damaged = {
        R"({"m_nUniqueIndex":"40"})",
        R"({"m_nUniqueIndex":1.5})",
        R"({"m_nUniqueIndex":2147483648})",
        R"({"m_nUniqueIndex":-2147483649})",
        R"({"m_nGrade":true,"m_nGetState":1})",
        R"([1,2])",
        R"({"m_nUniqueIndex":1)",
        "",
    };
    for (const std::string& text : damaged) {
        cItemData item = Item(1, 2, 3, 4, 5);
        std::string why;
        EXPECT_FALSE(FileUtils::FromJsonText(item, text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(item, Item(1, 2, 3, 4, 5)) << text;
    }
    // One bad element inside the array refuses the whole text; it is not skipped. The reason
    // argument is left out here, so it must stay optional.
    FileMgr::cPictureDataSave pictures;
    EXPECT_FALSE(FileUtils::FromJsonText(pictures, R"({"m_cArrayData":[{"m_aryHavedPiece":[1,"2"]}]})"));
    EXPECT_FALSE(FileUtils::FromJsonText(pictures, R"({"m_cArrayData":[3]})"));
    EXPECT_FALSE(FileUtils::FromJsonText(pictures, R"({"m_cArrayData":{}})"));
}

TEST(SaveCipher, MatchesAesCbcWithThePasswordAsKeyAndIv) {
    // Set up ahead on a worker, as a start does: the first texts may catch it
    // still under way, and asking twice sets it up once.
    FileUtils::PrepareCipher();
    FileUtils::PrepareCipher();
    // Both directions are compared with fixed vectors, because a round trip alone would also pass
    // if Encrypt and Decrypt shared the same mistake.
    for (const SaveCodecVector& v : kSaveCodecVectors) {
        EXPECT_EQ(FileUtils::Encrypt(v.plain, kKey), v.base64) << v.plain;
        EXPECT_EQ(FileUtils::Decrypt(v.base64, kKey), v.plain) << v.plain;
    }
}

// The padding is always 1 to 16 bytes. Empty text becomes one block of 16 bytes, which is 24
// Base64 characters ending in "==". Sixteen bytes of text become 32, which is 44 characters.
TEST(SaveCipher, EmptyAndWholeBlockTextsGetAFullPaddingBlock) {
    const std::string empty = FileUtils::Encrypt("", kKey);
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(empty.substr(22), "==");
    EXPECT_EQ(FileUtils::Decrypt(empty, kKey), "");

    const std::string block = FileUtils::Encrypt("0123456789abcdef", kKey);
    EXPECT_EQ(block.size(), 44u);
    EXPECT_EQ(FileUtils::FromBase64(block)->size(), 32u);
}

// Equal cipher text for the same plain text shows that two passwords give the same key and IV. The
// explicit length 9 keeps the trailing zero byte in the string, which must make no difference
// since short passwords are filled with zeros anyway. The last line shows that letter case counts.
TEST(SaveCipher, PasswordIsCutTo16BytesAndZeroFilled) {
    EXPECT_EQ(FileUtils::Encrypt("x", "0123456789abcdefTAIL"), FileUtils::Encrypt("x", "0123456789abcdef"));
    EXPECT_EQ(FileUtils::Encrypt("x", std::string("qivrotal\0", 9)), FileUtils::Encrypt("x", kKey));
    EXPECT_NE(FileUtils::Encrypt("x", "qivrotaL"), FileUtils::Encrypt("x", kKey));
}

// A wrong key can by chance leave bytes that look like valid padding, so Decrypt may return some
// text. What must not happen is that this text also parses as a save, hence the combined
// condition.
TEST(SaveCipher, AWrongPasswordNeverYieldsTheRecord) {
    const std::string cipher = FileUtils::Encrypt(R"({"m_cArrayData":[]})", kKey);
    for (const char* other : {"qivrotaL", "", "password", "qivrotal1"}) {
        std::optional<std::string> plain = FileUtils::Decrypt(cipher, other);
        FileMgr::cItemDataSave save;
        EXPECT_FALSE(plain && FileUtils::FromJsonText(save, *plain)) << other;
    }
}

// Besides wrong lengths and characters, misplaced padding and line breaks, the list holds texts
// whose unused low bits are not zero. In "AR==" the R is 17, binary 010001, and its last four bits
// belong to no byte; in "AAB=" it is the last two bits of B.
TEST(SaveCipher, Base64IsStrict) {
    const std::vector<std::string> bad = {"A",    "AAA",   "AA=A", "A===",   "AB==AAAA", "AB\n==", "AB=\n",
                                          "AB-_", "AB ==", "AB=",  "AB==\n", "AQ=x",     "AR==",   "AAB="};
    for (const std::string& text : bad)
        EXPECT_FALSE(FileUtils::FromBase64(text)) << text;
    // Lengths 0 to 3 cover the three ways a text can end: no padding, two signs and one sign. The
    // explicit length keeps the zero byte, which would otherwise end the string.
    for (std::string bytes :
         {std::string(), std::string("\0", 1), std::string("ab"), std::string("\xff\xfe\xfd")})
        EXPECT_EQ(FileUtils::FromBase64(FileUtils::ToBase64(bytes)), bytes);
    // The bits 11111011 11111111 split into 62, 63 and 60, so this one value covers both
    // non-alphanumeric characters, '+' and '/'.
    EXPECT_EQ(FileUtils::ToBase64("\xfb\xff"), "+/8=");
}

// Gives the file tests their own suite name while keeping the fixture's fresh folder, device and
// preferences for each test.
class SaveFileTest : public ProfileTest {};

// The second item holds both ends of the int32_t range. The lowest value is written as a
// subtraction because 2147483648 does not fit an int before the minus sign is applied.
TEST_F(SaveFileTest, EveryRecordSurvivesAFileRoundTrip) {
    FileMgr::cItemDataSave items;
    items.m_cArrayData = {Item(12, 13, 1, 1, 2), Item(0, -5, 0, 2147483647, -2147483647 - 1)};
    FileMgr::cRewardDataSave rewards;
    rewards.m_cArrayData = {cRewardData{7, 2, 0, 10, 0}, cRewardData{8, 1, 1, 12, 1}};
    FileMgr::cPictureDataSave pictures;
    pictures.m_cArrayData = {cPictureData{3, {0, 31, 0, 33}}, cPictureData{4, {}}};

    ASSERT_TRUE(FileUtils::setSaveAES(items, m_dir / "a", kKey));
    ASSERT_TRUE(FileUtils::setSaveAES(rewards, m_dir / "b", kKey));
    ASSERT_TRUE(FileUtils::setSaveAES(pictures, m_dir / "c", kKey));
    // The file is one line of Base64 and nothing else.
    const std::string raw = ReadRaw(m_dir / "a");
    EXPECT_EQ(raw.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    // Fresh objects, because loading leaves members the text does not name as they were, and old
    // values could hide a loss.
    FileMgr::cItemDataSave items2;
    FileMgr::cRewardDataSave rewards2;
    FileMgr::cPictureDataSave pictures2;
    ASSERT_TRUE(FileUtils::setLoadAES(items2, m_dir / "a", kKey));
    ASSERT_TRUE(FileUtils::setLoadAES(rewards2, m_dir / "b", kKey));
    ASSERT_TRUE(FileUtils::setLoadAES(pictures2, m_dir / "c", kKey));
    EXPECT_EQ(items2.m_cArrayData, items.m_cArrayData);
    EXPECT_EQ(rewards2.m_cArrayData, rewards.m_cArrayData);
    EXPECT_EQ(pictures2.m_cArrayData, pictures.m_cArrayData);
}

// The cases break different layers: Base64, block length, padding or key, JSON syntax, and the
// kind of a member. All must look the same to the caller.
TEST_F(SaveFileTest, DamagedFilesAreAbsentLoggedOnceAndLeftAlone) {
    // The 39 bytes of JSON are padded to 48, which makes 64 Base64 characters. Cutting four leaves
    // 45 bytes and cutting to 20 characters leaves 15, neither a whole number of 16-byte blocks.
    const std::string good = FileUtils::Encrypt(R"({"m_cArrayData":[{"m_nUniqueIndex":1}]})", kKey);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 4)},
        {"cut mid-block", good.substr(0, 20)},
        {"not Base64", "!!!!" + good.substr(4)},
        {"padding removed", good.substr(0, good.size() - 2)},
        {"a byte-order mark inside", good.substr(0, 8) + "\xEF\xBB\xBF" + good.substr(8)},
        {"a byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + good},
        {"wrong password", FileUtils::Encrypt(R"({"m_cArrayData":[{"m_nUniqueIndex":1}]})", "other")},
        {"not JSON", FileUtils::Encrypt("m_cArrayData", kKey)},
        {"JSON but no object", FileUtils::Encrypt("[1]", kKey)},
        {"wrong kind", FileUtils::Encrypt(R"({"m_cArrayData":"x"})", kKey)},
        {"binary", std::string("\x00\x01\x02\x03", 4)},
    };
    for (const Case& c : cases) {
        WriteRaw(itemFile(), c.bytes);
        // Created after the write and anew for each case, so the counts below cover this one load.
        testsupport::LogCapture log;
        EXPECT_FALSE(FileMgr::getItemDataLoad()) << c.what;
        EXPECT_EQ(log.Count("cannot be read"), 1) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
        // Loading must neither delete nor rewrite a file it cannot read.
        EXPECT_EQ(ReadRaw(itemFile()), c.bytes) << c.what;
    }
}

// What an editor or a file-sync tool does to a text file is not damage.
TEST_F(SaveFileTest, ABomLineEndsAndLineWrappingAroundTheBase64StillLoad) {
    const std::string json =
        R"({"m_cArrayData":[{"m_nViewItemIndex":2,"m_nUniqueIndex":2,"m_nIsSelect":1,"m_nGrade":2,"m_nGetState":2}]})";
    const std::string good = FileUtils::Encrypt(json, kKey);
    std::string wrapped;
    // The 105 bytes of JSON are padded to 112 and give 152 characters, so this makes two full
    // lines of 76, each ended by a carriage return and line feed.
    for (std::size_t i = 0; i < good.size(); i += 76)
        wrapped += good.substr(i, 76) + "\r\n";
    // Makes sure a break really falls inside the text; a shorter one would only repeat the
    // line-end case.
    ASSERT_GT(good.size(), 76u);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"line end", good + "\n"},
        {"Windows line end", good + "\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + good},
        {"byte-order mark and line end", "\xEF\xBB\xBF" + good + "\n"},
        {"wrapped at 76", wrapped},
        {"spaces and tabs around", " \t" + good + " \t\n\n"},
    };
    // FromBase64 refuses any line break, so loading has to drop the white space and the mark
    // before it decodes. It must do so silently, as the empty log shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(itemFile(), c.bytes);
        testsupport::LogCapture log;
        const auto loaded = FileMgr::getItemDataLoad();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->at(0), Item(2, 2, 1, 2, 2));
        EXPECT_TRUE(log.lines().empty());
    }
}

// Provokes one failing load and one failing save, the two paths that write to the log.
TEST_F(SaveFileTest, NothingLogsThePassword) {
    engine::Settings::Clear();
    testsupport::LogCapture log;
    WriteRaw(itemFile(), "garbage!");
    FileMgr::getItemDataLoad();
    std::filesystem::create_directories(m_dir / "blocker");
    WriteRaw(m_dir / "blocker" / "file", "x");
    FileUtils::setSaveAES(FileMgr::cItemDataSave{}, m_dir / "blocker" / "file" / "save", kKey);
    // Without this check the loop below would pass on an empty log and prove nothing.
    ASSERT_GE(log.lines().size(), 2u);
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(std::string(kKey)), std::string::npos) << line;
}

TEST_F(SaveFileTest, AFailedSaveIsLoggedAndReportedFalse) {
    // A folder that cannot be made: its parent is a file.
    WriteRaw(m_dir / "plain", "x");
    const std::filesystem::path target = m_dir / "plain" / "save";
    testsupport::LogCapture log;
    // Compared as a difference, so the test does not depend on failures counted earlier in the
    // same process.
    const unsigned long long failedBefore = engine::FileUtil::FailedSaves();
    EXPECT_FALSE(FileUtils::setSaveAES(FileMgr::cItemDataSave{}, target, kKey));
    EXPECT_EQ(engine::FileUtil::FailedSaves(), failedBefore + 1) << "counted for the player to hear of";
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 tests for a prefix. The text after the last arrow is left open.
    EXPECT_EQ(
        log.lines()[0].rfind("<color=red>ERRPR. FileUtils. setSaveAES.\n-> " + target.string() + "\n->", 0),
        0u)
        << log.lines()[0];
}

// The child folder "x" keeps the blocking folder from being empty, so a plain remove cannot clear
// it out of the way. The old file is then checked twice: byte for byte, and by loading it.
TEST_F(SaveFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
    FileMgr::cItemDataSave old;
    old.m_cArrayData = {Item(1, 1, 1, 1, 1)};
    ASSERT_TRUE(FileUtils::setSaveAES(old, itemFile(), kKey));
    const std::string before = ReadRaw(itemFile());
    // The temporary file cannot be created when a folder sits in its place.
    std::filesystem::create_directories(engine::FileUtil::TempPathFor(itemFile()) / "x");

    FileMgr::cItemDataSave newer;
    newer.m_cArrayData = {Item(2, 2, 1, 1, 1)};
    testsupport::LogCapture log;
    EXPECT_FALSE(FileUtils::setSaveAES(newer, itemFile(), kKey));
    EXPECT_TRUE(log.Contains("ERRPR. FileUtils. setSaveAES."));
    EXPECT_EQ(ReadRaw(itemFile()), before);
    FileMgr::cItemDataSave loaded;
    ASSERT_TRUE(FileUtils::setLoadAES(loaded, itemFile(), kKey));
    EXPECT_EQ(loaded.m_cArrayData, old.m_cArrayData);
}

// The old save has to load although a broken temporary file lies beside it, so a load must not
// pick up or trip over that file.
TEST_F(SaveFileTest, ASaveInterruptedBeforeTheRenameLeavesTheOldSaveReadable) {
    FileMgr::cItemDataSave old;
    old.m_cArrayData = {Item(1, 1, 1, 1, 1)};
    ASSERT_TRUE(FileUtils::setSaveAES(old, itemFile(), kKey));
    // What a crash after writing half the temporary file leaves behind.
    const std::string half =
        FileUtils::Encrypt(R"({"m_cArrayData":[{"m_nUniqueIndex":2}]})", kKey).substr(0, 17);
    WriteRaw(engine::FileUtil::TempPathFor(itemFile()), half);

    std::optional<std::vector<cItemData>> loaded = FileMgr::getItemDataLoad();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, old.m_cArrayData);

    // The next save goes through and takes the leftover with it.
    FileMgr::cItemDataSave newer;
    newer.m_cArrayData = {Item(2, 2, 1, 1, 1)};
    ASSERT_TRUE(FileUtils::setSaveAES(newer, itemFile(), kKey));
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtil::TempPathFor(itemFile())));
    EXPECT_EQ(*FileMgr::getItemDataLoad(), newer.m_cArrayData);
}

}  // namespace
