#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace app {

// Who the engine runs for: the window's title, the per-user data folder, the
// log file in it, and the version the device reports.
engine::AppIdentity Identity();

// The environment variable that may name the resource folder.
inline constexpr const char* kAssetsVariable = "SKYHOP_ASSETS";

// The folder of the running program (for the resources next to it).
std::filesystem::path ExecutableDir(const char* argv0);

// What the commands that start the game share, settled before any of them
// runs: the resource folder, the data folder, the scene to start in, the
// scenes registered and interrupts caught.
struct Launch {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    // A scratch data folder made for this run only (see Prepare); removed by its command.
    std::optional<std::filesystem::path> scratch;
    std::string scene;
};

// Fills `launch`; returns -1 to go on, else the exit code (the reason is on
// standard error).
int Prepare(const Options& options, const char* argv0, Launch& launch);

// False once the process was asked to stop (Ctrl-C, SIGTERM).
bool KeepRunning();

}  // namespace app
