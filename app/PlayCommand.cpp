/*
 * Opens the desktop window, starts the game in it and explains on standard error why a window
 * could not be had. The services are installed after the window exists and before the scene is
 * loaded. The result of the window's loop becomes the exit code.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Commands.h"
#include "engine/core/Debug.h"
#include "engine/platform/sdl/SdlApp.h"
#include "game/services/LocalServices.h"

namespace app {

namespace {

// The displays the window was asked to open on, as the environment names
// them; empty when none is named.
std::string NamedDisplays() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset. With both set the result reads like
        // WAYLAND_DISPLAY="wayland-0" or DISPLAY=":0".
        if (value && *value)
            named += std::string(named.empty() ? "" : " or ") + variable + "=\"" + value + "\"";
    }
    return named;
}

}  // namespace

int PlayInWindow(const Options& o, const Launch& launch) {
    engine::SdlApp::Config window;
    window.dataDir = launch.dataDir;
    window.assetsDir = launch.assetsDir;
    window.seed = o.seed;
    window.identity = Identity();
    // 0 means no size was asked for, so the default of the window's config stays.
    if (o.width > 0)
        window.width = o.width;
    if (o.height > 0)
        window.height = o.height;
    engine::SdlApp::Failure failure = engine::SdlApp::Failure::None;
    std::string why;
    auto desktop = engine::SdlApp::Create(window, failure, why);
    if (!desktop) {
        const std::string displays = NamedDisplays();
        // A display that was named but did not open is shown by name, since the variable itself
        // may be wrong; the next branch covers an environment that names none.
        if (failure == engine::SdlApp::Failure::NoDisplay && !displays.empty())
            std::fprintf(
                stderr,
                "skyhop: cannot open the display %s (%s); to run without a window: skyhop --headless\n",
                displays.c_str(), why.c_str());
        else if (failure == engine::SdlApp::Failure::NoDisplay)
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
    // Hands over the stop test, which turns false once SIGINT or SIGTERM has been caught.
    return desktop->Run(&KeepRunning);
}

}  // namespace app
