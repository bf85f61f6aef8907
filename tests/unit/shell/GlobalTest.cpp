/*
 * Pins down how GLOBAL sorts screens into classes, answers reward ads, opens the store page and
 * starts its shared state. Sizes are passed in directly where only the arithmetic matters; the
 * other calls go through a fake device that the fixture installs in place of the process's own. A
 * test sets the fake's fields, calls GLOBAL, and then reads the result, the callback counts or the
 * recorded addresses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "game/base/GLOBAL.h"
#include "tests/support/TestSupport.h"

namespace {

// Answers what GLOBAL asks of the device and records the addresses it opens.
class FakeDevice : public engine::DeviceServices {
public:
    // The overrides read these fields at each call, so a test can change them between two calls
    // without installing the device again.
    bool reachable = true;
    int width = 1080;
    int height = 1920;
    std::vector<std::string> opened;

    engine::SystemLanguage systemLanguage() const override { return engine::SystemLanguage::English; }
    bool internetReachable() const override { return reachable; }
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    void SetNeverSleep(bool) override {}
    bool neverSleep() const override { return false; }
    void SetTargetFrameRate(int) override {}
    int targetFrameRate() const override { return 60; }
    void Quit() override {}
    bool quitRequested() const override { return false; }
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void Vibrate(int) override {}
    std::string versionText() const override { return "test"; }
    std::filesystem::path persistentDataPath() const override {
        return std::filesystem::temp_directory_path();
    }
};

// The device and the settings are shared by the whole process, while the fake lives inside the
// fixture, which googletest builds anew for each test. TearDown must therefore take the fake out
// again, or the global pointer would outlive it.
class GlobalDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Get hands back a reference, so whether a device is set has to be asked first; null
        // stands for none and is put back as such.
        m_previous = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
        engine::Device::Set(&device);
        engine::Settings::Clear();
    }
    void TearDown() override {
        engine::Device::Set(m_previous);
        engine::Settings::Clear();
    }
    FakeDevice device;

private:
    engine::DeviceServices* m_previous = nullptr;
};

using Ratio = GLOBAL::ScreenRatio;

}  // namespace

TEST(ScreenRatio, ClassesOfKnownAndOddScreens) {
    struct Case {
        int width, height;
        Ratio expected;
    };
    // The long side is divided by the short one and rounded to two decimals: 2436 / 1125 = 2.165
    // becomes 2.17. The exact shapes must be matched before the 2.0 threshold, or 2.16 and 2.17
    // would fall in with the GalaxyNote screens.
    const Case cases[] = {
        {1080, 1920, Ratio::Default},     // 1.78
        {1536, 2048, Ratio::Pad},         // 1.33
        {1125, 2436, Ratio::IPhoneX},     // 2.17, although above 2.0
        {828, 1792, Ratio::IPhoneX},      // 2.16
        {1000, 2160, Ratio::IPhoneX},     // 2.16 exactly
        {1440, 2960, Ratio::GalaxyNote},  // 2.06
        {1080, 2400, Ratio::GalaxyNote},  // 2.22
        {1440, 2880, Ratio::GalaxyNote},  // 2.0 counts as 2.0 or more
        {1600, 2560, Ratio::GalaxyTab},   // 1.6
        {800, 1280, Ratio::GalaxyTab},    // 1.6
        {1000, 1595, Ratio::GalaxyTab},   // 1.595 rounds to 1.6
        {1200, 2000, Ratio::Pad},         // 1.67
        {640, 960, Ratio::Pad},           // 1.5
        {1024, 1280, Ratio::Pad},         // 1.25
        {1000, 1245, Ratio::Pad},         // 1.245 rounds to 1.25
        {1000, 1000, Ratio::Default},     // square
        {1000, 1900, Ratio::Default},     // 1.9: below 2.0 and no known shape
        {1000, 1990, Ratio::Default},     // 1.99
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLOBAL::GetScreenRatio(c.width, c.height), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(GLOBAL::GetScreenRatio(c.height, c.width), c.expected)
            << c.height << "x" << c.width << " (landscape)";
    }
}

// The quotient is taken in single precision before rounding: these three
// would land in another class if it were taken in double.
TEST(ScreenRatio, QuotientIsSinglePrecision) {
    // The float nearest 1.605 is about 1.60500002 and rounds up to 1.61, which is no known shape.
    // The one nearest 1.675 is about 1.67499995 and rounds down, and the one nearest 1.325 is
    // about 1.32500005 and rounds up.
    EXPECT_EQ(GLOBAL::GetScreenRatio(1000, 1605), Ratio::Default);  // 1.61, not 1.6
    EXPECT_EQ(GLOBAL::GetScreenRatio(1000, 1675), Ratio::Pad);      // 1.67, not 1.68
    EXPECT_EQ(GLOBAL::GetScreenRatio(1000, 1325), Ratio::Pad);      // 1.33, not 1.32
}

// A side of zero or less has to be caught before dividing: 1920 over 0 is infinite in floating
// point, which is not below 2.0 and would not come out as Default.
TEST(ScreenRatio, EmptyScreenIsDefault) {
    EXPECT_EQ(GLOBAL::GetScreenRatio(0, 0), Ratio::Default);
    EXPECT_EQ(GLOBAL::GetScreenRatio(0, 1920), Ratio::Default);
    EXPECT_EQ(GLOBAL::GetScreenRatio(1080, -1), Ratio::Default);
}

TEST_F(GlobalDeviceTest, ScreenRatioReadsTheDeviceScreen) {
    device.width = 1125;
    device.height = 2436;
    EXPECT_EQ(GLOBAL::GetScreenRatio(), Ratio::IPhoneX);
    device.width = 2048;
    device.height = 1536;
    EXPECT_EQ(GLOBAL::GetScreenRatio(), Ratio::Pad);
}

TEST_F(GlobalDeviceTest, RewardAdsAnswerByReachabilityBeforeReturning) {
    for (bool reachable : {true, false}) {
        device.reachable = reachable;
        for (ED::RewardAdsType type :
             {ED::RewardAdsType::Piece, ED::RewardAdsType::Gold, ED::RewardAdsType::Continue}) {
            // The counters live for one pass of the loop and the callbacks hold references to
            // them, so the answer has to come before setOpenRewardAds returns; a later call would
            // write to variables that are gone.
            int success = 0;
            int fail = 0;
            GLOBAL::setOpenRewardAds(
                type, [&] { ++success; }, [&] { ++fail; });
            EXPECT_EQ(success, reachable ? 1 : 0) << EnumName(type);
            EXPECT_EQ(fail, reachable ? 0 : 1) << EnumName(type);
        }
    }
}

// A missing callback is skipped, and the other side is not called in its place: a success nobody
// listens for must not count as a failure, nor the reverse.
TEST_F(GlobalDeviceTest, RewardAdsWithoutTheCalledBackSideDoNothing) {
    int fail = 0;
    device.reachable = true;
    GLOBAL::setOpenRewardAds(ED::RewardAdsType::Gold, nullptr, [&] { ++fail; });
    device.reachable = false;
    GLOBAL::setOpenRewardAds(
        ED::RewardAdsType::Gold, [] { FAIL() << "success without internet"; }, nullptr);
    EXPECT_EQ(fail, 0);
}

TEST_F(GlobalDeviceTest, StorePageComesFromTheSettings) {
    // The game names no store of its own: without the setting nothing opens.
    GLOBAL::setPlay_Store();
    EXPECT_TRUE(device.opened.empty());
    EXPECT_FALSE(GLOBAL::IsLinkSet(GLOBAL::kStoreUrlKey));

    testsupport::TempDir dir;
    const auto path = dir / "settings.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << R"({"store_url": "https://store.test/skyhop?id=1"})";
    ASSERT_TRUE(engine::Settings::Load(path));
    EXPECT_TRUE(GLOBAL::IsLinkSet(GLOBAL::kStoreUrlKey));
    GLOBAL::setPlay_Store();
    ASSERT_EQ(device.opened.size(), 1u);
    EXPECT_EQ(device.opened[0], "https://store.test/skyhop?id=1");
}

// The state the scenes hand over starts out as every scene expects it.
TEST(GlobalState, StartsAsNoSceneHasRunYet) {
    // Nothing here resets these values first, so a test that changes one in the same process has
    // to restore it, or the result depends on the order of the tests.
    EXPECT_FALSE(GLOBAL::bIsAllDataInit);
    EXPECT_FALSE(GLOBAL::bIsSceneMove);
    EXPECT_TRUE(GLOBAL::bIsBackKey);
    EXPECT_FALSE(GLOBAL::bIsPause);
    EXPECT_EQ(GLOBAL::eStartType, ED::StartType::End);
    EXPECT_EQ(GLOBAL::eFlowState, ED::FlowState::None);
    EXPECT_EQ(GLOBAL::eInGameState, ED::InGameState::None);
    EXPECT_EQ(GLOBAL::list_Grade, (std::array<int32_t, 5>{30, 90, 150, 210, 999999999}));
    EXPECT_FLOAT_EQ(GLOBAL::fCamSize, 13.0f);
    EXPECT_EQ(GLOBAL::eScreenRatio, Ratio::Default);
}
