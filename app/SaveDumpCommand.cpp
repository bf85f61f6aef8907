#include <iostream>

#include "app/Commands.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/device/DeviceCommon.h"
#include "game/profile/SaveInspector.h"

namespace app {

int DumpSaveFolder(const Options& o, const char* argv0) {
    // The save password and file names may be overridden in the settings.
    auto found = engine::Resources::FindAssetsRoot(ExecutableDir(argv0), o.assetsDir, kAssetsVariable);
    if (found.folder)
        engine::Settings::Load(*found.folder / "settings.json");
    return DumpSaves(engine::DeviceCommon::DataFolder(o.dataDir, Identity().dataFolderName), std::cout);
}

}  // namespace app
