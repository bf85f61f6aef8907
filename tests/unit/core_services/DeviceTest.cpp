/*
 * Checks the device layer in two halves: the pure rules in DeviceCommon, which turn locale names,
 * environment values and web addresses into decisions, and the headless device, which records
 * requests so that a test can read them back. The rules are tested with tables, one row for each
 * case. The last tests deal with the current device, which is shared by the whole process: each
 * saves the one that was set and puts it back at the end, so that the order of tests does not
 * matter.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceCommon.h"
#include "engine/platform/headless/HeadlessDevice.h"

namespace core_services_test {
namespace {

using engine::DeviceCommon;
using engine::SystemLanguage;

// The rows show that letter case, the encoding after a dot and the modifier after an at sign do
// not count, and that both underscore and hyphen separate the parts. The language code must match
// as a whole: "kor" and "zhx_CN" are Other, not Korean or Chinese.
TEST(DeviceLanguage, LocaleNamesMapToLanguages) {
    const struct {
        const char* locale;
        SystemLanguage expected;
    } cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ko", SystemLanguage::Korean},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ja", SystemLanguage::Japanese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script decides over the region
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh_Hant_CN", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"de_DE@euro", SystemLanguage::German},
        {"de", SystemLanguage::German},
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"es_MX", SystemLanguage::Spanish},
        {"it_IT", SystemLanguage::Italian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},
        {"KO_kr.utf8", SystemLanguage::Korean},
        {"nl_NL.UTF-8", SystemLanguage::Other},
        {"zhx_CN", SystemLanguage::Other},
        {"kor", SystemLanguage::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceCommon::LanguageFromLocale(c.locale), c.expected) << '"' << c.locale << '"';
    }
}

TEST(DeviceLanguage, TheEnvironmentIsReadInTheOrderTheSystemUses) {
    // All three variables start out unset, so the locale of the machine running the test cannot
    // decide the result.
    ScopedEnv all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt), lang("LANG", std::nullopt);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::English);
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Korean);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    // Each variable set from here on outranks the ones before it: LC_MESSAGES beats LANG, and a
    // non-empty LC_ALL beats both.
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "", 1);  // set but empty does not count
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::ChineseTraditional);
}

// The override is used exactly as given, while the other two sources get the app's folder name
// added. A null pointer stands for a variable that is not set, and with no source left the result
// is an empty path.
TEST(DeviceDataFolder, XdgDataHomeThenHomeThenTheOverride) {
    const struct {
        const char* what;
        std::filesystem::path overrideDir;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        {"override", "/tmp/mine", "/x", "/home/p", "/tmp/mine"},
        {"xdg", "", "/x/data", "/home/p", "/x/data/skyhop"},
        {"relative xdg is ignored", "", "rel/data", "/home/p", "/home/p/.local/share/skyhop"},
        {"empty xdg", "", "", "/home/p", "/home/p/.local/share/skyhop"},
        {"home only", "", nullptr, "/home/p", "/home/p/.local/share/skyhop"},
        {"nothing", "", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceCommon::DataFolder(c.overrideDir, "skyhop", c.xdg, c.home), c.expected) << c.what;
    }
    // An app that names no folder gets none: never the shared data folder itself.
    EXPECT_EQ(DeviceCommon::DataFolder("", "", "/x/data", "/home/p"), std::filesystem::path());
    // An override needs no app name, because nothing is added to it.
    EXPECT_EQ(DeviceCommon::DataFolder("/tmp/mine", "", "/x/data", "/home/p"), "/tmp/mine");
}

// An address passes only with one of the two schemes in any letter case, the two slashes and a
// host after them. A space or a line break anywhere refuses it, and so does text before the
// scheme.
TEST(DeviceWebAddress, OnlyHttpAndHttpsAreOpened) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.org/app?id=1&x=y", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"--help", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"http:example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
        {" https://example.org", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceCommon::IsWebAddress(c.url), c.accepted) << '"' << c.url << '"';
    }
}

TEST(HeadlessDevice, RecordsWhatTheGameAsksForInsteadOfDoingIt) {
    TempDir dir;
    engine::HeadlessDevice device(dir / "data");
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 1920);
    EXPECT_EQ(device.versionText(), "");  // the app gives its version
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::English);
    EXPECT_TRUE(device.internetReachable());

    // The setters stand in for changes the platform would report, so a game can be tested in
    // another language, offline or on another screen.
    device.SetSystemLanguage(SystemLanguage::Korean);
    device.SetInternetReachable(false);
    device.SetScreenSize(750, 1334);
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Korean);
    EXPECT_FALSE(device.internetReachable());
    EXPECT_EQ(device.screenWidth(), 750);
    EXPECT_EQ(device.screenHeight(), 1334);

    device.Vibrate(40);
    device.Vibrate(200);
    EXPECT_EQ(device.vibrations(), (std::vector<int>{40, 200}));

    EXPECT_TRUE(device.OpenURL("https://example.org/store"));
    {
        // The capture covers just the refused call, so the single message counted must come from
        // it.
        LogCapture log;
        EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
        EXPECT_EQ(log.count(), 1u);
    }
    // A refused address is not recorded; only the accepted one is listed.
    EXPECT_EQ(device.openedURLs(), (std::vector<std::string>{"https://example.org/store"}));

    device.SetNeverSleep(true);
    device.SetTargetFrameRate(30);
    EXPECT_TRUE(device.neverSleep());
    EXPECT_EQ(device.targetFrameRate(), 30);
    EXPECT_FALSE(device.quitRequested());
    device.Quit();
    EXPECT_TRUE(device.quitRequested());

    device.ClearRecords();
    EXPECT_TRUE(device.vibrations().empty());
    EXPECT_TRUE(device.openedURLs().empty());
    // Clearing empties the records but leaves the data path. The test never made the "data"
    // folder, so its presence shows that the device did.
    EXPECT_EQ(device.persistentDataPath(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST(Device, TheCurrentDeviceIsTheOneSet) {
    TempDir dir;
    engine::HeadlessDevice device(dir.path());
    // Get fails its check when no device is set, so IsSet has to be asked first.
    engine::DeviceServices* previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
    engine::Device::Set(&device);
    EXPECT_TRUE(engine::Device::IsSet());
    engine::Device::Get().Vibrate(10);
    EXPECT_EQ(device.vibrations(), std::vector<int>{10});
    // The local device is destroyed when the test ends, so the pointer to it must be replaced
    // before that.
    engine::Device::Set(previous);
}

TEST(DeviceDeathTest, GetBeforeSetIsABrokenInvariant) {
    engine::DeviceServices* previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
    // The test needs the state before any Set, whatever an earlier test left behind.
    engine::Device::Set(nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine::Device::Get(),
                 "check failed: .* at .*Device.cpp:[0-9]+: Device::Get\\(\\) before Device::Set");
    {
        // A release build goes on with the stand-in device and says so once.
        TempDir dir;
        // The data folder rule reads this variable, so a folder chosen through it lies in the
        // temporary directory and not in the user's own data.
        ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
        LogCapture log;
        engine::Debug::SetChecksFatal(false);
        EXPECT_EQ(engine::Device::Get().screenWidth(), 540);
        // The second call gets the same answer without another message, which the count of one
        // below confirms.
        EXPECT_EQ(engine::Device::Get().screenWidth(), 540);
        // The setting holds for the whole process, so it goes back to fatal before anything else
        // runs.
        engine::Debug::SetChecksFatal(true);
        EXPECT_EQ(log.count(), 1u);
    }
    engine::Device::Set(previous);
}

}  // namespace
}  // namespace core_services_test
