/*
 * Brings up the engine's shared services in a fixed order and closes the preferences and log
 * again. Start keeps a copy of the configuration for config() and carries on after a data folder
 * failure, reporting it through its result.
 */
#include "engine/core/Runtime.h"

#include <chrono>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"

namespace engine {

namespace {
RuntimeConfig g_config;
unsigned long long g_failedSavesAtStart = 0;
}  // namespace

bool Runtime::Start(const RuntimeConfig& config) {
    g_config = config;
    // The counter runs on across starts, so this baseline lets FailedSavesSinceStart count from
    // here.
    g_failedSavesAtStart = FileUtil::FailedSaves();
    bool ok = true;
    std::error_code ec;
    // Without a folder every relative name below would land in the working
    // folder: nothing is kept on disk at all instead.
    if (config.dataDir.empty()) {
        Debug::LogError("no data folder: the preferences, saves and log are not kept");
        ok = false;
    } else {
        std::filesystem::create_directories(config.dataDir, ec);
    }
    // ec stays clear when the folder name was empty, so that case logs one line, not two.
    if (ec) {
        Debug::LogError("cannot create the data folder {}: {}", config.dataDir.string(), ec.message());
        ok = false;
    }
    // Set before the services below start, so that what they log can reach the file.
    if (ok && config.logToFile && !config.identity.logName.empty())
        Debug::SetLogFile(config.dataDir / config.identity.logName);
    Resources::SetRoot(config.assetsDir);
    Settings::Load(config.assetsDir / "settings.json");
    if (config.dataDir.empty())
        PlayerPrefs::Close();
    else
        PlayerPrefs::Open(config.dataDir / "prefs.json");
    // A clock seed keeps only the low 32 bits of the tick count.
    const uint32_t seed =
        config.seed ? *config.seed
                    : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    return ok;
}

// Preferences close first, while the log file is still set.
void Runtime::Stop() {
    PlayerPrefs::Close();
    Debug::SetLogFile({});
}

unsigned long long Runtime::FailedSavesSinceStart() {
    return FileUtil::FailedSaves() - g_failedSavesAtStart;
}

const RuntimeConfig& Runtime::config() {
    return g_config;
}

}  // namespace engine
