#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/platform/desktop/DataFolderLock.h"
#include "engine/platform/desktop/DesktopFolders.h"
#include "game/profile/SaveInspector.h"

namespace app {

int DumpSaveFolder(const Options& o, const char* argv0) {
    // The save password and file names may be overridden in the settings.
    auto found = engine::Resources::FindAssetsRoot(ExecutableDir(argv0), o.assetsDir, kAssetsVariable);
    if (found.folder)
        engine::Settings::Load(*found.folder / "settings.json");
    const std::filesystem::path folder =
        engine::DesktopFolders::DataFolder(o.dataDir, Identity().dataFolderName);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "skyhop: save dump: there is no data folder at \"%s\"\n",
                     folder.empty() ? "(no home folder)" : folder.string().c_str());
        return 2;
    }
    // Reading takes no hold, so a game keeps running; but what it writes meanwhile may be caught half-way.
    std::optional<pid_t> holder;
    if (engine::DataFolderLock::IsHeld(folder, kLockFileName, &holder))
        std::fprintf(stderr,
                     "skyhop: save dump: a game (%s) is using this data folder; files it writes meanwhile "
                     "may read as damaged\n",
                     holder ? ("process " + std::to_string(*holder)).c_str() : "another process");
    return DumpSaves(folder, std::cout);
}

}  // namespace app
