#include "app/Launch.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <system_error>

#include "content/ContentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceCommon.h"

namespace app {

namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) {
    g_interrupted = true;
}

}  // namespace

engine::AppIdentity Identity() {
    return {"Skyhop", "skyhop", "skyhop.log", SKYHOP_VERSION};
}

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

bool KeepRunning() {
    return !g_interrupted;
}

int Prepare(const Options& o, const char* argv0, Launch& launch) {
    auto assets = engine::Resources::FindAssetsRoot(ExecutableDir(argv0), o.assetsDir, kAssetsVariable);
    if (!assets.folder) {
        std::fprintf(stderr, "skyhop: %s\n", assets.error.c_str());
        return 2;
    }
    launch.assetsDir = *assets.folder;
    // The automatic player plays real runs that count on the account: unless
    // asked for a folder, it plays on a scratch one, never the player's own.
    if (o.autoplay && o.dataDir.empty()) {
        std::error_code ec;
        launch.scratch =
            std::filesystem::temp_directory_path(ec) / ("skyhop-autoplay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(*launch.scratch, ec);
    }
    launch.dataDir = launch.scratch ? *launch.scratch
                                    : engine::DeviceCommon::DataFolder(o.dataDir, Identity().dataFolderName);

    content::RegisterAll();
    launch.scene = o.scene.empty() ? content::StartSceneName() : o.scene;
    if (!o.scene.empty() && !engine::SceneManager::HasScene(o.scene)) {
        std::string known;
        for (const auto& name : engine::SceneManager::SceneNames())
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "skyhop: no scene named \"%s\" (scenes: %s)\n", o.scene.c_str(),
                     known.empty() ? "none yet" : known.c_str());
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return -1;
}

}  // namespace app
