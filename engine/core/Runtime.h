#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Who the engine runs for. The engine itself names no product: the app gives
// its name (the window title), the name of its per-user data folder, the name
// of its log file in that folder, and the version the device reports.
struct AppIdentity {
    std::string name;
    std::string dataFolderName;
    std::string logName;
    std::string version;
};

// The engine services every target starts the same way: the log file and
// preference store in the data folder, the resource folder and its settings,
// the random seed.
struct RuntimeConfig {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::optional<uint32_t> seed;  // none: seeded from the clock
    bool logToFile = true;         // to identity.logName in the data folder; none without a name
    AppIdentity identity;
};

class Runtime {
public:
    // Returns false (logged) when the data folder cannot be made; the game
    // still runs, but nothing it saves will last.
    static bool Start(const RuntimeConfig& config);
    static void Stop();
    static const RuntimeConfig& config();
    // How many saves of the player's progress have failed since Start (see
    // FileUtil::FailedSaves): what the game tells the player about.
    static unsigned long long FailedSavesSinceStart();
};

}  // namespace engine
