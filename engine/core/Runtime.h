#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The engine services every target starts the same way: the log file and
// preference store in the data folder, the resource folder and its settings,
// the random seed.
struct RuntimeConfig {
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::optional<uint32_t> seed;  // none: seeded from the clock
    bool logToFile = true;
};

class Runtime {
public:
    // Returns false (logged) when the data folder cannot be made; the game
    // still runs, but nothing it saves will last.
    static bool Start(const RuntimeConfig& config);
    static void Stop();
    static const RuntimeConfig& config();
};

}  // namespace engine
