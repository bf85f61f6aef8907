#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Identity.h"
#include "engine/core/Runtime.h"
#include "engine/platform/desktop/DataFolderLock.h"

namespace app {

// The file in the data folder whose lock says a game has the folder.
inline constexpr const char* kLockFileName = "skyhop.lock";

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
    // This process's hold on the data folder, for as long as the launch lives.
    engine::DataFolderLock lock;
};

// Fills `launch`: checks the resources, the scene and the screenshot's
// folder, takes the data folder (made if needed, written to, locked) and
// clears the scratch folders of autoplays that died; returns -1 to go on,
// else the exit code 2 (the reason is one line on standard error).
int Prepare(const Options& options, const char* argv0, Launch& launch);

// False once the process was asked to stop (Ctrl-C, SIGTERM).
bool KeepRunning();
// The signal that asked the process to stop, or 0.
int StopSignal();

// The prefix of autoplay's scratch folders in the temporary folder; the
// owner's process id follows it.
inline constexpr const char* kScratchPrefix = "skyhop-autoplay-";
// Removes the scratch folders under `tempDir` whose process is gone and whose
// lock nobody holds (an autoplay killed before it could clean up); returns
// how many went.
int SweepStaleScratch(const std::filesystem::path& tempDir);

}  // namespace app
