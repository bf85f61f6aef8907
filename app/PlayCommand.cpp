#include <cstdio>

#include "app/Commands.h"
#include "engine/core/Debug.h"
#include "engine/platform/sdl/SdlApp.h"
#include "game/services/LocalServices.h"

namespace app {

int PlayInWindow(const Options& o, const Launch& launch) {
    engine::SdlApp::Config window;
    window.dataDir = launch.dataDir;
    window.assetsDir = launch.assetsDir;
    window.seed = o.seed;
    window.identity = Identity();
    if (o.width > 0)
        window.width = o.width;
    if (o.height > 0)
        window.height = o.height;
    engine::SdlApp::Failure failure = engine::SdlApp::Failure::None;
    std::string why;
    auto desktop = engine::SdlApp::Create(window, failure, why);
    if (!desktop) {
        if (failure == engine::SdlApp::Failure::NoDisplay)
            std::fprintf(stderr,
                         "skyhop: no display available (%s); to run without a window: skyhop --headless\n",
                         why.c_str());
        else
            std::fprintf(stderr,
                         "skyhop: cannot draw in a window (%s); to run without a window: skyhop --headless\n",
                         why.c_str());
        return 2;
    }
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, launch.dataDir.string());
    InstallLocalServices(launch.dataDir);
    if (!launch.scene.empty())
        desktop->LoadScene(launch.scene);
    return desktop->Run(&KeepRunning);
}

}  // namespace app
