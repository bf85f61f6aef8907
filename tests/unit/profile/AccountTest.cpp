/*
 * Checks how an Account is built from the preference store, what it writes back, and how its
 * values behave at their limits. A test seeds PlayerPrefs or leaves it empty, calls LoadAccount()
 * with a chosen clock time, and compares the getters with the raw stored keys, because the two can
 * differ on purpose. Restart() between two loads plays a new start of the game, and the account is
 * fetched anew after it. The clock is the fixture's m_now, which a test may move while an account
 * is in use.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ProfileFixture.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using profiletest::At;
using profiletest::ProfileTest;

class AccountTest : public ProfileTest {};

TEST_F(AccountTest, FirstStartWritesExactlyTheKeysThatHaveWrittenDefaults) {
    // Fixes the device language, because the default for Reg_Language is taken from it and then
    // stored.
    m_device->SetSystemLanguage(engine::SystemLanguage::Korean);
    Account& account = LoadAccount(At(2024, 5, 10, 9, 30));

    // The whole set is compared, so an extra key fails as well as a missing one. Keys without a
    // written default, such as Reg_AdsGoldTime or Reg_ReviewPopCheck, must stay absent until
    // something sets them.
    const std::set<std::string> expected = {
        "Reg_Gold",         "Reg_PCoin",           "Reg_Accu_PCoin",         "Reg_InGameCount",
        "Reg_BestScore",    "Reg_AccuScore",       "Reg_RewardAdsPlayCount", "Reg_ConnectTime",
        "Reg_ConnectCount", "Reg_TutorialDisable", "Reg_Language",           "Reg_Mute",
        "Reg_Volume",       "Reg_Vibes",
    };
    EXPECT_EQ(StoredKeys(), expected);
    // The fallback of -1 separates a stored 0 from a key that was never written.
    for (const char* zero : {"Reg_Gold", "Reg_PCoin", "Reg_Accu_PCoin", "Reg_InGameCount", "Reg_BestScore",
                             "Reg_AccuScore", "Reg_RewardAdsPlayCount", "Reg_Mute"})
        EXPECT_EQ(PlayerPrefs::GetInt(zero, -1), 0) << zero;
    // The date is stored as one number, year * 10000 + month * 100 + day: 2024, 5 and 10 give
    // 20240510.
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_ConnectTime"), 20240510);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_ConnectCount"), 1);
    // The stored value runs opposite to the getter: 1 means the notice is on, so IsNoticeDisable()
    // is false below.
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_TutorialDisable"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Language", -1), static_cast<int>(ED::LanguageType::Korean));
    // Volume is stored in tenths, so 10 here is the 1.0 that VOLUME() returns.
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Volume"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Vibes"), 1);

    EXPECT_TRUE(account.IsFirstConnect());
    EXPECT_EQ(account.CONNECT_COUNT(), 1);
    EXPECT_FLOAT_EQ(account.VOLUME(), 1.0f);
    EXPECT_FALSE(account.IsMute());
    EXPECT_TRUE(account.IsVibes());
    EXPECT_FALSE(account.IsNoticeDisable());
    // With no stored time for the last gold video, the video is available at once.
    EXPECT_TRUE(account.IsAdsGoldPlay());
    EXPECT_TRUE(std::filesystem::exists(itemFile()));
    EXPECT_TRUE(std::filesystem::exists(pictureFile()));
    EXPECT_FALSE(std::filesystem::exists(rewardFile()));
}

TEST_F(AccountTest, SecondStartReadsBackWhatTheFirstLeft) {
    Account& first = LoadAccount(At(2024, 5, 10));
    first.setAddGold(250);
    first.setAddPCoin(2);
    // Taking a piece away lowers the running total too: 2 - 1 leaves 1 in P_COIN() and 1 in
    // ACCU_P_COIN().
    first.setAddPCoin(-1);
    first.setBestScore(77);
    first.setVolume(0.3f, true);
    first.setLanguage(ED::LanguageType::Japanese);
    const std::string prefsBefore = ReadRaw(prefsPath());
    const auto itemsBefore = Decrypted(itemFile());

    Restart();
    // The last second of the same day, so that a comparison by time instead of by date would show
    // up as a second connect day.
    Account& second = LoadAccount(At(2024, 5, 10, 23, 59, 59));
    EXPECT_FALSE(second.IsFirstConnect());
    EXPECT_EQ(second.GOLD(), 250);
    EXPECT_EQ(second.P_COIN(), 1);
    EXPECT_EQ(second.ACCU_P_COIN(), 1);
    EXPECT_EQ(second.BEST_SCORE(), 77);
    EXPECT_FLOAT_EQ(second.VOLUME(), 0.3f);
    EXPECT_EQ(second.LANGUAGE(), ED::LanguageType::Japanese);
    EXPECT_EQ(second.CONNECT_COUNT(), 1);
    // Nothing changed on the same day, so nothing was written differently.
    EXPECT_EQ(ReadRaw(prefsPath()), prefsBefore);
    EXPECT_EQ(Decrypted(itemFile()), itemsBefore);
}

TEST_F(AccountTest, ConnectDaysCountCalendarDaysOnly) {
    struct Case {
        const char* what;
        Account::LocalTime second;
        int count;
        int storedDate;
    };
    // The first start is on 10 May 2024 with a count of 1. A later date adds one, however many
    // days lie between: 1 January 2025 still gives 2. An earlier date changes neither the count
    // nor the stored date, so 9 May leaves 20240510 in place, and returning to 10 May would not
    // count again.
    const Case cases[] = {
        {"same day", At(2024, 5, 10, 23, 59, 59), 1, 20240510},
        {"next day", At(2024, 5, 11, 0, 0, 0), 2, 20240511},
        {"next year", At(2025, 1, 1), 2, 20250101},
        {"clock set back a day", At(2024, 5, 9, 12), 1, 20240510},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a true first start, so the date and count of the case before must be
        // gone.
        PlayerPrefs::DeleteAll();
        LoadAccount(At(2024, 5, 10, 8));
        Restart();
        Account& account = LoadAccount(c.second);
        EXPECT_EQ(account.CONNECT_COUNT(), c.count);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_ConnectCount"), c.count);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_ConnectTime"), c.storedDate);
        // Ends this round's account before the next round clears the store under it.
        Restart();
    }
}

// The date of the day before is stored but no count. The missing count is taken as 1, and the new
// day then adds one, which gives the 2 expected here.
TEST_F(AccountTest, AMissingConnectCountRestartsAtOne) {
    PlayerPrefs::SetInt("Reg_ConnectTime", 20240509);
    Account& account = LoadAccount(At(2024, 5, 10));
    EXPECT_EQ(account.CONNECT_COUNT(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_ConnectTime"), 20240510);
}

// A save without Reg_Accu_PCoin takes its running total from Reg_PCoin, here 3. Loading only works
// this out in memory; the key is first written when the pieces change, and from then on both keys
// move together: 3 to 4 and back to 3.
TEST_F(AccountTest, RunningPieceTotalOfAnOldSaveStartsFromThePiecesInHand) {
    PlayerPrefs::SetInt("Reg_PCoin", 3);
    Account& account = LoadAccount();
    EXPECT_EQ(account.ACCU_P_COIN(), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Reg_Accu_PCoin"));
    account.setAddPCoin(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_PCoin"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Accu_PCoin"), 4);
    account.setAddPCoin(-1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_PCoin"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Accu_PCoin"), 3);
}

TEST_F(AccountTest, VolumeIsKeptInTenthsAndZeroMutes) {
    Account& account = LoadAccount();
    // A half tenth is not rounded up: 0.25 is 2.5 tenths, is stored as 2 and reads back as 0.2.
    account.setVolume(0.25f, true);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Volume"), 2);
    EXPECT_FLOAT_EQ(account.VOLUME(), 0.2f);
    EXPECT_FALSE(account.IsMute());

    // Half a tenth becomes 0, and a volume of 0 sets mute, although the value asked for was above
    // zero.
    account.setVolume(0.05f, true);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Volume"), 0);
    EXPECT_TRUE(account.IsMute());
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Mute"), 1);

    // Not saved: the slider moves, the stored volume stays; mute is kept anyway.
    account.setVolume(0.7f, false);
    // The value in memory is 7 while the store still holds the 0 from before. Mute is judged by
    // the new value, so it is cleared and written even without saving the volume.
    EXPECT_EQ(account.m_nVolume, 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Volume"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Mute"), 0);
}

TEST_F(AccountTest, LanguageFollowsTheDeviceUntilChosen) {
    struct Case {
        engine::SystemLanguage device;
        ED::LanguageType expected;
    };
    // Chinese without a script counts as simplified, and a device language the game has no texts
    // for falls back to English.
    const Case cases[] = {
        {engine::SystemLanguage::Korean, ED::LanguageType::Korean},
        {engine::SystemLanguage::Japanese, ED::LanguageType::Japanese},
        {engine::SystemLanguage::Chinese, ED::LanguageType::China_S},
        {engine::SystemLanguage::ChineseSimplified, ED::LanguageType::China_S},
        {engine::SystemLanguage::ChineseTraditional, ED::LanguageType::China_T},
        {engine::SystemLanguage::German, ED::LanguageType::English},
        {engine::SystemLanguage::Unknown, ED::LanguageType::English},
    };
    for (const Case& c : cases) {
        m_device->SetSystemLanguage(c.device);
        // A language stored by the case before would count as chosen and hide the device language,
        // so the store is emptied before the next load.
        PlayerPrefs::DeleteAll();
        Restart();
        EXPECT_EQ(LoadAccount().LANGUAGE(), c.expected) << EnumName(c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Language", -1), static_cast<int>(c.expected));
    }
}

TEST_F(AccountTest, AStoredLanguageOutsideTheFiveIsResolvedAgain) {
    m_device->SetSystemLanguage(engine::SystemLanguage::ChineseTraditional);
    struct Case {
        const char* what;
        std::function<void()> store;
        int storedAfterLoad;
    };
    // The device is set to traditional Chinese, stored as 4, so a 4 after loading means the
    // language was resolved again. The stored 1 is Japanese and stays. The values 9 and -1 and the
    // text are replaced during the load, while 5 is a legal stored state and is left alone at
    // first.
    const Case cases[] = {
        {"a chosen language stays", [] { PlayerPrefs::SetInt("Reg_Language", 1); }, 1},
        {"too large", [] { PlayerPrefs::SetInt("Reg_Language", 9); }, 4},
        {"negative", [] { PlayerPrefs::SetInt("Reg_Language", -1); }, 4},
        {"a text", [] { PlayerPrefs::SetString("Reg_Language", "ko"); }, 4},
        // "Not chosen" stays stored until a text is first wanted.
        {"none", [] { PlayerPrefs::SetInt("Reg_Language", 5); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        c.store();
        Restart();
        Account& account = LoadAccount();
        // Must be read before LANGUAGE(), because that getter can write the key. The fallback is
        // -99 since -1 is itself one of the stored values tested.
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Language", -99), c.storedAfterLoad);
        const ED::LanguageType shown = account.LANGUAGE();
        EXPECT_EQ(shown, c.storedAfterLoad == 1 ? ED::LanguageType::Japanese : ED::LanguageType::China_T);
        // For the stored 5 this is where the change shows: asking for the language resolved it and
        // wrote 4.
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_Language", -99), static_cast<int>(shown));
    }
}

TEST_F(AccountTest, TheGoldVideoComesBackAfterExactlyThirtyMinutes) {
    // The start lies close to midnight, so the wait crosses into the next day: 23:45:00 plus 30
    // minutes is 00:15:00 on 11 May. Comparing only the time of day would fail here.
    Account& account = LoadAccount(At(2024, 5, 10, 23, 45, 0));
    EXPECT_TRUE(account.IsAdsGoldPlay());
    account.setAdsGoldDateSave();
    EXPECT_EQ(PlayerPrefs::GetString("Reg_AdsGoldTime"), "2024/05/10 23:45:00");
    EXPECT_FALSE(account.IsAdsGoldPlay());

    // Moves the clock of the live account to 29:59 after the video, which leaves one second. At
    // exactly 30 minutes the limit counts as reached, and the remaining time is 0.
    m_now = At(2024, 5, 11, 0, 14, 59);
    EXPECT_FALSE(account.IsAdsGoldPlay());
    EXPECT_EQ(account.getAdsGoldRemainTime(), std::chrono::seconds(1));
    m_now = At(2024, 5, 11, 0, 15, 0);
    EXPECT_TRUE(account.IsAdsGoldPlay());
    EXPECT_EQ(account.getAdsGoldRemainTime(), std::chrono::seconds(0));

    // The time survives a restart: 29:59 later it still waits.
    Restart();
    Account& again = LoadAccount(At(2024, 5, 11, 0, 14, 59));
    EXPECT_FALSE(again.IsAdsGoldPlay());
    m_now = At(2024, 5, 11, 0, 15, 0);
    EXPECT_TRUE(again.IsAdsGoldPlay());
}

TEST_F(AccountTest, AnUnreadableGoldVideoTimeCountsAsLongAgo) {
    // These break the fixed form or name a date or time that doesn't exist: a month 13, a 30
    // February, an hour 24, dashes for slashes, a trailing space, a year 0.
    for (const char* text :
         {"", "yesterday", "2024/13/01 00:00:00", "2024/02/30 10:00:00", "2024/05/10 24:00:00",
          "2024-05-10 10:00:00", "2024/05/10 10:00:00 ", "0000/01/01 00:00:00"}) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("Reg_AdsGoldTime", text);
        Restart();
        // Set up before the load, so that a message written while loading is counted too.
        testsupport::LogCapture log;
        // The clock equals the moment named by the text with dashes and the one with the trailing
        // space. A lenient reader would take them as a video watched just now and hold the next
        // one back.
        Account& account = LoadAccount(At(2024, 5, 10, 10, 0, 0));
        EXPECT_TRUE(account.IsAdsGoldPlay()) << text;
        EXPECT_EQ(log.Count("Reg_AdsGoldTime"), 1) << text;
        // Left as it is until the next video pays out.
        EXPECT_EQ(PlayerPrefs::GetString("Reg_AdsGoldTime"), text);
    }
}

TEST_F(AccountTest, DatesReadAndWriteInOneFixedForm) {
    // The earliest date shows the padding: four digits for the year and two for each other part.
    EXPECT_EQ(Account::FormatDate(Account::MinDate()), "0001/01/01 00:00:00");
    EXPECT_EQ(Account::FormatDate(At(2024, 2, 29, 7, 5, 9)), "2024/02/29 07:05:09");
    EXPECT_EQ(Account::ParseDate("2024/02/29 07:05:09"), At(2024, 2, 29, 7, 5, 9));
    EXPECT_EQ(Account::ParseDate("9999/12/31 23:59:59"), At(9999, 12, 31, 23, 59, 59));
    // The time of day is dropped, so one second before midnight still gives the number of 2
    // January.
    EXPECT_EQ(Account::DateNumber(At(2024, 1, 2, 23, 59, 59)), 20240102);
}

TEST_F(AccountTest, TheNoticeIsOffOnlyWhenTheStoreSaysZero) {
    // Only a stored 0 turns the notice off. A missing key and an unexpected 7 both leave it on,
    // and loading rewrites them as 1, which the last check of the loop reads back.
    const std::pair<std::function<void()>, bool> cases[] = {
        {[] {}, false},
        {[] { PlayerPrefs::SetInt("Reg_TutorialDisable", 0); }, true},
        {[] { PlayerPrefs::SetInt("Reg_TutorialDisable", 1); }, false},
        {[] { PlayerPrefs::SetInt("Reg_TutorialDisable", 7); }, false},
    };
    for (const auto& [store, disabled] : cases) {
        PlayerPrefs::DeleteAll();
        store();
        Restart();
        Account& account = LoadAccount();
        EXPECT_EQ(account.IsNoticeDisable(), disabled);
        EXPECT_EQ(PlayerPrefs::GetInt("Reg_TutorialDisable", -1), disabled ? 0 : 1);
    }

    // The last case left the notice on, so the first toggle turns it off and writes 0, and the
    // second writes 1 again.
    Account& account = *Account::Instance();
    account.setNoticeDisable_Save(!account.IsNoticeDisable());
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_TutorialDisable"), 0);
    account.setNoticeDisable_Save(!account.IsNoticeDisable());
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_TutorialDisable"), 1);
}

TEST_F(AccountTest, CountersAndFlagsWriteTheirKeys) {
    Account& account = LoadAccount();
    account.setInGameCount_Increase();
    account.setInGameCount_Increase();
    account.setAddAccuScore(40);
    account.setAddAccuScore(2);
    account.setRewardAdsPlayCount_Increase();
    // Raises only the step value in Reg_PCoin_Add_Ratio; the pieces in hand are changed by
    // setAddPCoin().
    account.setAddPCoinIncrease();
    // Stores the current in-game count, so it has to follow the two increases above to give 2.
    account.setPieceInGameCountSave();
    account.setReviewPopComplete();
    account.setAchievment_1000Score_Save();
    // Gold may go below zero: 0 - 30 is stored as -30.
    account.setAddGold(-30);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_InGameCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_AccuScore"), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_RewardAdsPlayCount"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_PCoin_Add_Ratio"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_PieceInGameCount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_ReviewPopCheck"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Achievment_1000_Score"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), -30);
    account.setPCoinAddRatio_Init();
    // The reset writes a 0 and keeps the key; a removed key would give the fallback -1.
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_PCoin_Add_Ratio", -1), 0);

    Restart();
    Account& again = LoadAccount();
    EXPECT_EQ(again.INGAME_COUNT(), 2);
    EXPECT_EQ(again.PIECE_INGAME_COUNT(), 2);
    EXPECT_TRUE(again.IsReviewPop());
    EXPECT_EQ(again.Achievment_1000Score(), 1);
    EXPECT_EQ(again.Achievment_3Play(), 0);
}

// Near the top of a 32-bit integer a counter stops; it never turns negative.
TEST_F(AccountTest, CountersStopAtTheTopInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The stored date is the day before the load, so loading itself tries to add a connect day to
    // a count already at the top.
    PlayerPrefs::SetInt("Reg_ConnectTime", 20240509);
    PlayerPrefs::SetInt("Reg_ConnectCount", kMax);
    Account& account = LoadAccount(At(2024, 5, 10));
    EXPECT_EQ(account.CONNECT_COUNT(), kMax);
    // Each pair below sets a value at or near the top and then adds more than fits: kMax - 5 plus
    // 100, kMax - 1 plus 2, and kMax - 10 plus kMax. A plain 32-bit sum would overflow, so the
    // result has to stop at kMax.
    account.setGold(kMax - 5);
    account.setAddGold(100);
    account.setPCoin(kMax - 1);
    account.setAddPCoin(2);
    account.setInGameCount(kMax);
    account.setInGameCount_Increase();
    account.setAccuScore(kMax - 10);
    account.setAddAccuScore(kMax);
    account.setRewardAdsPlayCount(kMax);
    account.setRewardAdsPlayCount_Increase();
    for (int i = 0; i < 3; ++i)
        account.setAddPCoinIncrease();
    EXPECT_EQ(account.GOLD(), kMax);
    EXPECT_EQ(account.P_COIN(), kMax);
    EXPECT_EQ(account.INGAME_COUNT(), kMax);
    EXPECT_EQ(account.ACCU_SCORE(), kMax);
    EXPECT_EQ(account.REWARD_ADS_PLAY_COUNT(), kMax);
    for (const char* key : {"Reg_Gold", "Reg_PCoin", "Reg_InGameCount", "Reg_AccuScore",
                            "Reg_RewardAdsPlayCount", "Reg_ConnectCount"})
        EXPECT_EQ(PlayerPrefs::GetInt(key), kMax) << key;
    // Spending still works from the top, and a debt stops at the bottom.
    account.setAddGold(-kMax);
    EXPECT_EQ(account.GOLD(), 0);
    // One above the lowest value, minus 10, would pass the bottom by 9 and stops at kMin.
    account.setGold(kMin + 1);
    account.setAddGold(-10);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold"), kMin);
}

// A value of the wrong type under an account key is damage: the preference
// file is kept aside as it was, the key starts over, the other keys stay.
TEST_F(AccountTest, AKeyOfTheWrongTypeIsDamageNotASilentZero) {
    // Damages one number key and, below, one text key, with a good account key and a key unknown
    // to the account between them to show that those survive.
    PlayerPrefs::SetString("Reg_Gold", "abc");
    PlayerPrefs::SetInt("Reg_BestScore", 77);
    PlayerPrefs::SetInt("Reg_AdsGoldTime", 5);
    PlayerPrefs::SetString("Other_Text", "kept");
    // Taken before the load, because loading repairs the preference file and the copy set aside
    // must match the damaged one byte for byte.
    const std::string before = ReadRaw(prefsPath());
    Restart();
    testsupport::LogCapture log;
    Account& account = LoadAccount();
    EXPECT_EQ(log.Count("Reg_Gold"), 1);
    EXPECT_EQ(log.Count("prefs.json.bad"), 1);
    EXPECT_EQ(ReadRaw(m_dir / "prefs.json.bad"), before);
    EXPECT_EQ(account.GOLD(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Reg_Gold", -1), 0);
    EXPECT_EQ(account.BEST_SCORE(), 77);
    EXPECT_TRUE(account.IsAdsGoldPlay());
    // Gold comes back as a stored 0 because it has a written default. This key has none, so it is
    // simply removed, and the video counts as available.
    EXPECT_FALSE(PlayerPrefs::HasKey("Reg_AdsGoldTime"));
    EXPECT_EQ(PlayerPrefs::GetString("Other_Text"), "kept");

    // The next start finds nothing wrong and leaves the file aside alone.
    Restart();
    testsupport::LogCapture quiet;
    LoadAccount();
    EXPECT_EQ(quiet.Count("PlayerPrefs"), 0);
    // A second copy made now would replace the damaged values with the repaired ones, and nothing
    // would be left to look at.
    EXPECT_EQ(ReadRaw(m_dir / "prefs.json.bad"), before);
}

TEST_F(AccountTest, TheDevelopmentResetForgetsEverything) {
    // Loading already writes the default keys and the item and picture files, so the reset has
    // something of each kind to remove.
    Account& account = LoadAccount();
    account.setGold(10);
    account.setDataIniaialize();
    EXPECT_TRUE(StoredKeys().empty());
    EXPECT_FALSE(std::filesystem::exists(itemFile()));
    EXPECT_FALSE(std::filesystem::exists(pictureFile()));
}

}  // namespace
