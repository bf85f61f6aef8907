#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/profile/Account.h"
#include "game/profile/FileMgr.h"
#include "game/profile/FileUtils.h"
#include "game/tables/TableMgr.h"
#include "support/TestSupport.h"

namespace profiletest {

inline std::filesystem::path FixtureRoot() {
    // The build's test list sets the variable; without it (a run by hand) the
    // fixtures are found next to this file.
    const char* data = std::getenv("SKYHOP_TEST_DATA");
    const std::filesystem::path base = data && *data
                                           ? std::filesystem::path(data)
                                           : std::filesystem::path(__FILE__).parent_path() / "../../data";
    return base / "profile";
}

// A local time on the injected clock.
inline Account::LocalTime At(int y, unsigned mo, unsigned d, int h = 12, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// A fresh data folder, preference store and device per test; the fixture
// tables loaded; no singleton left over from the test before.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Settings::Clear();
        m_device = std::make_unique<engine::HeadlessDevice>(m_dir.path());
        engine::Device::Set(m_device.get());
        FileMgr::SetDataFolder(m_dir.path());
        ASSERT_TRUE(engine::PlayerPrefs::Open(prefsPath()));
        m_oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(FixtureRoot());
        TableMgr::Instance()->setUp();
        ASSERT_EQ(TableMgr::Instance()->ItemTable().Count(), 8u) << "fixture tables not found";
    }

    void TearDown() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
        FileMgr::SetDataFolder({});
        engine::Device::Set(nullptr);
        engine::Resources::SetRoot(m_oldRoot);
    }

    // A new process on the same device: nothing in memory survives but the files.
    void Restart() {
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(prefsPath()));
        TableMgr::Instance()->setUp();
    }

    // Loads the account as the first scene would, with the clock at `now`.
    Account& LoadAccount(Account::LocalTime now = At(2024, 5, 10)) {
        m_now = now;
        Account* account = Account::Instance();
        account->setClock([this] { return m_now; });
        account->setLoad();
        return *account;
    }

    std::filesystem::path prefsPath() const { return m_dir / "prefs.json"; }
    std::filesystem::path itemFile() const { return m_dir / std::string(FileMgr::kDefaultItemPath); }
    std::filesystem::path pictureFile() const { return m_dir / std::string(FileMgr::kDefaultPicturePath); }
    std::filesystem::path rewardFile() const { return m_dir / std::string(FileMgr::kDefaultRewardPath); }
    std::filesystem::path versionFile() const { return m_dir / std::string(FileMgr::kDefaultVersionPath); }

    // The decrypted JSON of a save file, or nullopt.
    static std::optional<std::string> Decrypted(const std::filesystem::path& path) {
        return FileUtils::LoadText(path, FileMgr::kDefaultAesKey);
    }
    // Writes `json` encrypted as a save file would hold it.
    static void WriteSave(const std::filesystem::path& path, const std::string& json) {
        ASSERT_TRUE(FileUtils::SaveText(json, path, FileMgr::kDefaultAesKey));
    }
    static void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
        ASSERT_TRUE(engine::FileUtil::WriteFileAtomic(path, bytes));
    }
    static std::string ReadRaw(const std::filesystem::path& path) {
        return engine::FileUtil::ReadFile(path).value_or("<missing>");
    }

    // The keys the preference file holds right now.
    std::set<std::string> StoredKeys() const {
        std::set<std::string> keys;
        const auto text = engine::FileUtil::ReadFile(prefsPath());
        if (!text)
            return keys;
        const nlohmann::json doc = nlohmann::json::parse(*text);
        for (const auto& [key, value] : doc.items())
            keys.insert(key);
        return keys;
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<engine::HeadlessDevice> m_device;
    std::filesystem::path m_oldRoot;
    Account::LocalTime m_now = At(2024, 5, 10);
};

}  // namespace profiletest
