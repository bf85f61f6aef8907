#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <deque>
#include <thread>

#include "TestSupport.h"
#include "engine/core/Debug.h"
#include "engine/device/DesktopDevice.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceCommon.h"
#include "engine/platform/headless/HeadlessDevice.h"

namespace core_services_test {
namespace {

using engine::DeviceCommon;
using engine::SystemLanguage;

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
    ScopedEnv all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt), lang("LANG", std::nullopt);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::English);
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Korean);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "", 1);  // set but empty does not count
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::Japanese);
    ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(DeviceCommon::LanguageFromEnvironment(), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(engine::DesktopDevice().systemLanguage(), SystemLanguage::ChineseTraditional);
}

// A fake interface list, as getifaddrs would return it.
class Interfaces {
public:
    void Add(const char* name, unsigned flags, const char* address) {
        auto& slot = m_slots.emplace_back();
        slot.entry.ifa_name = const_cast<char*>(name);
        slot.entry.ifa_flags = flags;
        if (address == nullptr) {
            slot.entry.ifa_addr = nullptr;
        } else if (inet_pton(AF_INET, address, &slot.v4.sin_addr) == 1) {
            slot.v4.sin_family = AF_INET;
            slot.entry.ifa_addr = reinterpret_cast<sockaddr*>(&slot.v4);
        } else if (inet_pton(AF_INET6, address, &slot.v6.sin6_addr) == 1) {
            slot.v6.sin6_family = AF_INET6;
            slot.entry.ifa_addr = reinterpret_cast<sockaddr*>(&slot.v6);
        } else {
            slot.other.sa_family = AF_PACKET;
            slot.entry.ifa_addr = &slot.other;
        }
    }
    const ifaddrs* List() {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i].entry.ifa_next = i + 1 < m_slots.size() ? &m_slots[i + 1].entry : nullptr;
        }
        return m_slots.empty() ? nullptr : &m_slots.front().entry;
    }

private:
    struct Slot {
        ifaddrs entry{};
        sockaddr_in v4{};
        sockaddr_in6 v6{};
        sockaddr other{};
    };
    std::deque<Slot> m_slots;
};

TEST(DeviceReachability, OnlyAnInterfaceWithARoutableAddressCounts) {
    const unsigned live = IFF_UP | IFF_RUNNING;
    const struct {
        const char* what;
        unsigned flags;
        const char* address;
        bool reachable;
    } cases[] = {
        {"loopback", live | IFF_LOOPBACK, "127.0.0.1", false},
        {"loopback v6", live | IFF_LOOPBACK, "::1", false},
        {"down", IFF_RUNNING, "192.168.1.20", false},
        {"up without carrier", IFF_UP, "192.168.1.20", false},
        {"link layer only", live, "packet", false},
        {"no address", live, nullptr, false},
        {"link-local v4 only", live, "169.254.10.2", false},
        {"link-local v6 only", live, "fe80::1", false},
        {"private v4", live, "192.168.1.20", true},
        {"global v6", live, "2001:db8::5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Interfaces alone;
        alone.Add("lo", live | IFF_LOOPBACK, "127.0.0.1");
        alone.Add("eth0", c.flags, c.address);
        EXPECT_EQ(DeviceCommon::HasUsableInterface(alone.List()), c.reachable);
    }
    EXPECT_FALSE(DeviceCommon::HasUsableInterface(nullptr));

    // One good interface among bad ones is enough.
    Interfaces several;
    several.Add("eth0", IFF_UP, "10.0.0.2");
    several.Add("wlan0", live, "fe80::2");
    several.Add("wlan0", live, "10.1.2.3");
    EXPECT_TRUE(DeviceCommon::HasUsableInterface(several.List()));
}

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
    EXPECT_EQ(DeviceCommon::DataFolder("/tmp/mine", "", "/x/data", "/home/p"), "/tmp/mine");
}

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

TEST(DeviceWebAddress, RefusedAddressesAreLoggedAndNothingIsStarted) {
    LogCapture log;
    // A program that cannot exist: were the address not refused, starting it would be logged as an error.
    EXPECT_FALSE(DeviceCommon::OpenURL("file:///etc/passwd", "skyhop-no-such-opener"));
    ASSERT_EQ(log.count(), 1u) << log.All();
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    EXPECT_FALSE(log.Contains("passwd"));

    log.Clear();
    EXPECT_FALSE(engine::DesktopDevice().OpenURL("javascript:alert(1)"));
    EXPECT_EQ(log.count(), 1u);
}

TEST(DeviceWebAddress, AnAcceptedAddressReachesTheOpenerAsOneArgument) {
    // A stand-in opener on PATH that writes down the arguments it was given.
    TempDir dir;
    const auto opener = dir / "skyhop-test-opener";
    WriteBytes(opener,
               "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ScopedEnv path("PATH",
                   dir.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

    // A shell would split this at ';' and '$(…)' and run the rest.
    const std::string url = "https://example.org/?q='x;touch${IFS}pwned'&r=$(id)";
    ASSERT_TRUE(DeviceCommon::OpenURL(url, "skyhop-test-opener"));
    const auto argsFile = dir / "skyhop-test-opener.args";
    for (int i = 0; i < 500 && !std::filesystem::exists(argsFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadBytes(argsFile), url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    LogCapture log;
    EXPECT_FALSE(DeviceCommon::OpenURL("https://example.org", "skyhop-no-such-opener"));
    EXPECT_EQ(log.count(), 1u);
}

TEST(DesktopDevice, DefaultsAndTheDataFolder) {
    TempDir dir;
    engine::DesktopDevice device({"Skyhop", "skyhop", "skyhop.log", "1.2.3"}, dir / "data");
    EXPECT_EQ(device.screenWidth(), 540);
    EXPECT_EQ(device.screenHeight(), 960);
    device.SetScreenSize(720, 1280);
    device.SetScreenSize(0, -5);
    EXPECT_EQ(device.screenWidth(), 720);
    EXPECT_EQ(device.screenHeight(), 1280);
    EXPECT_EQ(device.versionText(), "1.2.3");
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    EXPECT_EQ(device.persistentDataPath(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST(HeadlessDevice, RecordsWhatTheGameAsksForInsteadOfDoingIt) {
    TempDir dir;
    engine::HeadlessDevice device(dir / "data");
    EXPECT_EQ(device.screenWidth(), 1080);
    EXPECT_EQ(device.screenHeight(), 1920);
    EXPECT_EQ(device.versionText(), "");  // the app gives its version
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::English);
    EXPECT_TRUE(device.internetReachable());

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
        LogCapture log;
        EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
        EXPECT_EQ(log.count(), 1u);
    }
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
    EXPECT_EQ(device.persistentDataPath(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST(Device, TheCurrentDeviceIsTheOneSet) {
    TempDir dir;
    engine::HeadlessDevice device(dir.path());
    engine::DeviceServices* previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
    engine::Device::Set(&device);
    EXPECT_TRUE(engine::Device::IsSet());
    engine::Device::Get().Vibrate(10);
    EXPECT_EQ(device.vibrations(), std::vector<int>{10});
    engine::Device::Set(previous);
}

TEST(DeviceDeathTest, GetBeforeSetIsABrokenInvariant) {
    engine::DeviceServices* previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
    engine::Device::Set(nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine::Device::Get(),
                 "check failed: .* at .*Device.cpp:[0-9]+: Device::Get\\(\\) before Device::Set");
    {
        // A release build goes on with the plain desktop device and says so once.
        TempDir dir;
        ScopedEnv xdg("XDG_DATA_HOME", dir.path().string());
        LogCapture log;
        engine::Debug::SetChecksFatal(false);
        EXPECT_EQ(engine::Device::Get().screenWidth(), 540);
        EXPECT_EQ(engine::Device::Get().screenWidth(), 540);
        engine::Debug::SetChecksFatal(true);
        EXPECT_EQ(log.count(), 1u);
    }
    engine::Device::Set(previous);
}

}  // namespace
}  // namespace core_services_test
