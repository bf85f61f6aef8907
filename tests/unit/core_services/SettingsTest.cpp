/*
 * Checks that settings from a JSON file override the defaults passed by the caller, and that a bad
 * value or a bad file leads back to those defaults. The settings are global, so they are cleared
 * after each test. A log capture lives as long as each test and serves two purposes: counting the
 * reports, and making sure that no setting's value is ever part of one.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Settings.h"

namespace core_services_test {
namespace {

using engine::Settings;

// Values that must never show up in a log line.
const char* const kSecrets[] = {"s3cret-pass", "hunter2-id", "7777777", "https://secret.example"};

// The capture is a member, so it is in place before the test body loads anything. Each test ends
// with the search for secret values, which sees only what was logged since the last Clear.
class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* secret : kSecrets) {
            EXPECT_FALSE(log.Contains(secret)) << "a value was logged:\n" << log.All();
        }
        Settings::Clear();
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(SettingsTest, ValuesOfTheRightTypeWinOverTheDefaults) {
    WriteBytes(dir / "settings.json", R"({
        "save_password": "s3cret-pass",
        "store_url": "https://secret.example",
        "frame_rate": 30,
        "analytics": false,
        "album": "스카이홉"
    })");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(Settings::Text("save_password", "built-in"), "s3cret-pass");
    EXPECT_EQ(Settings::Text("store_url", ""), "https://secret.example");
    EXPECT_EQ(Settings::Text("album", ""), "스카이홉");
    EXPECT_EQ(Settings::Int("frame_rate", 60), 30);
    EXPECT_FALSE(Settings::Bool("analytics", true));
    // Missing keys are what the defaults are for: no log.
    EXPECT_EQ(Settings::Text("leaderboard_id", "default-board"), "default-board");
    EXPECT_EQ(Settings::Int("missing", -3), -3);
    EXPECT_EQ(log.count(), 0u);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeFallsBackForThatKeyOnly) {
    // The first two values are also in kSecrets, so a message that quotes the offending value
    // instead of just its key fails in TearDown.
    WriteBytes(dir / "settings.json", R"({
        "games_id": 7777777,
        "frame_rate": "hunter2-id",
        "huge": 4294967296,
        "fraction": 2.5,
        "vibrate": 1,
        "title": "ok"
    })");
    ASSERT_TRUE(Settings::Load(dir / "settings.json"));
    // Most defaults differ from what a conversion would give: 4294967296 cut to 32 bits is 0, not
    // 1, and a 1 taken as a bool is true, not false. For 2.5 a cut would also give 2, so there
    // only the log line shows that the value was rejected.
    const struct {
        const char* key;
        std::function<bool()> readsDefault;
    } cases[] = {
        {"games_id", [] { return Settings::Text("games_id", "dflt") == "dflt"; }},
        {"frame_rate", [] { return Settings::Int("frame_rate", 60) == 60; }},
        {"huge", [] { return Settings::Int("huge", 1) == 1; }},
        {"fraction", [] { return Settings::Int("fraction", 2) == 2; }},
        {"vibrate", [] { return Settings::Bool("vibrate", false) == false; }},
        {"title", [] { return Settings::Bool("title", true) == true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts the count again for each key, since every key must get a report of its own.
        log.Clear();
        EXPECT_TRUE(c.readsDefault());
        ASSERT_EQ(log.count(), 1u) << log.All();
        EXPECT_TRUE(log.Contains(c.key));
        // Read again every frame, reported once.
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(log.count(), 1u);
    }
    // Asking for the title as a bool failed above, but that must not spoil the value for a reader
    // using the right type.
    EXPECT_EQ(Settings::Text("title", ""), "ok");
}

TEST_F(SettingsTest, AMissingOrBrokenFileMeansBuiltInDefaults) {
    // The last two entries have their bad number in "x", yet the whole file is dropped. That
    // differs from a value of the wrong type, which costs only its own key.
    const struct {
        const char* what;
        std::optional<std::string> bytes;  // nullopt: no file at all
    } cases[] = {
        {"missing", std::nullopt},
        {"truncated", R"({"save_password": "s3cret-pass)"},
        {"garbage", "save_password = s3cret-pass"},
        {"not an object", R"(["s3cret-pass"])"},
        {"empty", ""},
        {"a number beyond a double", R"({"save_password": "s3cret-pass", "x": 1e400})"},
        {"a negative number beyond a double", R"({"x": -1e400})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A good file first, so that a broken one must also drop what was loaded.
        WriteBytes(dir / "settings.json", R"({"save_password": "hunter2-id"})");
        ASSERT_TRUE(Settings::Load(dir / "settings.json"));
        std::filesystem::remove(dir / "settings.json");
        if (c.bytes)
            WriteBytes(dir / "settings.json", *c.bytes);

        // Clears the capture after the good load, so the single line expected next belongs to the
        // failed one. A missing file is reported just like a broken one.
        log.Clear();
        EXPECT_FALSE(Settings::Load(dir / "settings.json"));
        EXPECT_EQ(log.count(), 1u) << log.All();
        // Getting "hunter2-id" here would mean that the values of the earlier load survived the
        // failed one.
        EXPECT_EQ(Settings::Text("save_password", "built-in"), "built-in");
    }
}

}  // namespace
}  // namespace core_services_test
