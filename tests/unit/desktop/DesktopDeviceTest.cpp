// The desktop's own services: its device, the network judged from the
// interfaces, the user's folders and the programs started for the game.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <thread>

#include "engine/platform/desktop/ChildProcess.h"
#include "engine/platform/desktop/DesktopDevice.h"
#include "engine/platform/desktop/DesktopFolders.h"
#include "engine/platform/desktop/DesktopNetwork.h"
#include "unit/core_services/TestSupport.h"

namespace desktop_test {
namespace {

using namespace core_services_test;
using engine::DesktopDevice;
using engine::DesktopFolders;
using engine::DesktopNetwork;
using engine::SystemLanguage;

// LC_ALL overrides the other locale variables, so setting it alone decides the result whatever the
// machine uses. The region matters too: "zh" by itself would not say which script is meant.
TEST(DesktopDevice, SpeaksTheLanguageOfTheEnvironment) {
    ScopedEnv all("LC_ALL", "zh_TW.UTF-8");
    EXPECT_EQ(DesktopDevice().systemLanguage(), SystemLanguage::ChineseTraditional);
}

// A fake interface list, as getifaddrs would return it.
class Interfaces {
public:
    // Picks the address family from the text: IPv4 is tried first, then IPv6, and any other text,
    // such as "packet", becomes a link-layer entry. A null address leaves ifa_addr null, which
    // getifaddrs also allows. The name is not copied, so it must outlive the list; the callers
    // pass literals.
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
    // Links the entries afresh on each call, so call it after the last Add. The result points into
    // this object and must not be used once it is gone.
    const ifaddrs* List() {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i].entry.ifa_next = i + 1 < m_slots.size() ? &m_slots[i + 1].entry : nullptr;
        }
        return m_slots.empty() ? nullptr : &m_slots.front().entry;
    }

private:
    // Each entry carries room for its own address, and ifa_addr points into the same slot.
    struct Slot {
        ifaddrs entry{};
        sockaddr_in v4{};
        sockaddr_in6 v6{};
        sockaddr other{};
    };
    // A deque does not move its elements when it grows at the end. In a vector, a later Add could
    // leave the ifa_addr of earlier slots pointing at freed memory.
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
        // The loopback entry comes first, as on a real machine: the check has to pass over it and
        // go on to eth0.
        alone.Add("lo", live | IFF_LOOPBACK, "127.0.0.1");
        alone.Add("eth0", c.flags, c.address);
        EXPECT_EQ(DesktopNetwork::HasUsableInterface(alone.List()), c.reachable);
    }
    // A null list is an empty one, which is also what List returns before any Add.
    EXPECT_FALSE(DesktopNetwork::HasUsableInterface(nullptr));

    // One good interface among bad ones is enough.
    Interfaces several;
    several.Add("eth0", IFF_UP, "10.0.0.2");
    several.Add("wlan0", live, "fe80::2");
    several.Add("wlan0", live, "10.1.2.3");
    EXPECT_TRUE(DesktopNetwork::HasUsableInterface(several.List()));
}

TEST(DeviceWebAddress, RefusedAddressesAreLoggedAndNothingIsStarted) {
    LogCapture log;
    // A program that cannot exist: were the address not refused, starting it would be logged as an error.
    EXPECT_FALSE(DesktopDevice::OpenURLWith("file:///etc/passwd", "skyhop-no-such-opener"));
    ASSERT_EQ(log.count(), 1u) << log.All();
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
    // The warning must not repeat the refused address.
    EXPECT_FALSE(log.Contains("passwd"));

    log.Clear();
    EXPECT_FALSE(DesktopDevice().OpenURL("javascript:alert(1)"));
    EXPECT_EQ(log.count(), 1u);
}

TEST(DeviceWebAddress, AnAcceptedAddressReachesTheOpenerAsOneArgument) {
    // A stand-in opener on PATH that writes down the arguments it was given.
    TempDir dir;
    const auto opener = dir / "skyhop-test-opener";
    // The script writes to a temporary name and then renames it, so the wait below cannot see a
    // half-written file.
    WriteBytes(opener,
               "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // The old PATH is kept behind the folder because the script itself needs mv.
    ScopedEnv path("PATH",
                   dir.path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

    // A shell would split this at ';' and '$(…)' and run the rest.
    const std::string url = "https://example.org/?q='x;touch${IFS}pwned'&r=$(id)";
    ASSERT_TRUE(DesktopDevice::OpenURLWith(url, "skyhop-test-opener"));
    const auto argsFile = dir / "skyhop-test-opener.args";
    // The opener may still be running when OpenURLWith returns, so this polls for up to 500 times
    // 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(argsFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // printf repeats its format for each argument, so a single bar at the end means one argument;
    // an address split in two would give two bars.
    EXPECT_EQ(ReadBytes(argsFile), url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    LogCapture log;
    EXPECT_FALSE(DesktopDevice::OpenURLWith("https://example.org", "skyhop-no-such-opener"));
    EXPECT_EQ(log.count(), 1u);
}

TEST(DesktopDevice, DefaultsAndTheDataFolder) {
    TempDir dir;
    DesktopDevice device({"Skyhop", "skyhop", "skyhop.log", "1.2.3"}, dir / "data");
    EXPECT_EQ(device.screenWidth(), 540);
    EXPECT_EQ(device.screenHeight(), 960);
    device.SetScreenSize(720, 1280);
    // Sizes that are not positive are ignored, and the 720 by 1280 set before stays.
    device.SetScreenSize(0, -5);
    EXPECT_EQ(device.screenWidth(), 720);
    EXPECT_EQ(device.screenHeight(), 1280);
    EXPECT_EQ(device.versionText(), "1.2.3");
    // Has to come before persistentDataPath is asked for: constructing the device makes no folder,
    // the first request does.
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
    EXPECT_EQ(device.persistentDataPath(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST(DesktopFolders, TheDataFolderFollowsTheEnvironment) {
    TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt), home("HOME", dir.path().string());
    EXPECT_EQ(DesktopFolders::DataFolder({}, "skyhop"), dir / ".local" / "share" / "skyhop");
    // XDG_DATA_HOME now wins over HOME. A folder given by the caller wins over both and is used as
    // it is, without "skyhop" added.
    ScopedEnv data("XDG_DATA_HOME", (dir / "xdg").string());
    EXPECT_EQ(DesktopFolders::DataFolder({}, "skyhop"), dir / "xdg" / "skyhop");
    EXPECT_EQ(DesktopFolders::DataFolder(dir / "mine", "skyhop"), dir / "mine");
}

TEST(DesktopFolders, WithoutHomeTheAccountsHomeFolderServes) {
    const passwd* account = ::getpwuid(::getuid());
    if (!account || !account->pw_dir || !*account->pw_dir)
        GTEST_SKIP() << "this user has no account entry";
    // Copied at once, because getpwuid may return static storage that a later call overwrites.
    const std::string accountHome = account->pw_dir;
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
    const std::filesystem::path folder = DesktopFolders::DataFolder({}, "skyhop");
    EXPECT_EQ(folder, std::filesystem::path(accountHome) / ".local" / "share" / "skyhop");
}

TEST(DesktopFolders, ThePicturesFolderComesFromTheUserDirectoriesOrHome) {
    struct Case {
        const char* output;
        const char* home;
        const char* folder;
    };
    // The final newline is cut off. An output equal to the home folder means that no pictures
    // folder is set, and a relative path is not accepted; both fall back to "Pictures" under home.
    // With no home either, the result is empty.
    const Case cases[] = {
        {"/home/ana/Bilder\n", "/home/ana", "/home/ana/Bilder"},
        {"/home/ana\n", "/home/ana", "/home/ana/Pictures"},  // no pictures folder set
        {"", "/home/ana", "/home/ana/Pictures"},             // the command is missing
        {"relative/path\n", "/home/ana", "/home/ana/Pictures"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(DesktopFolders::PicturesFolderFrom(c.output, c.home), std::filesystem::path(c.folder));
    }
}

TEST(ChildProcess, OutputIsTheProgramsOwnAndOnlyWhenItSucceeds) {
    // Arguments reach the program whole: a shell would have run the second command.
    EXPECT_EQ(engine::ChildProcess::Output("printf", {"%s|", "a b; echo pwned"}), "a b; echo pwned|");
    // The third argument caps the output in bytes: four of the ten are kept.
    EXPECT_EQ(engine::ChildProcess::Output("printf", {"0123456789"}, 4), "0123");
    // "false" runs but exits with a failure, and the next program cannot be started at all; both
    // give an empty text.
    EXPECT_EQ(engine::ChildProcess::Output("false", {}), "");
    EXPECT_EQ(engine::ChildProcess::Output("skyhop-no-such-program", {}), "");
    // Start reports failure by a value other than zero.
    EXPECT_NE(engine::ChildProcess::Start("skyhop-no-such-program", {}), 0);
}

}  // namespace
}  // namespace desktop_test
