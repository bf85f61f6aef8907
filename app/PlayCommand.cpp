/*
 * Runs the game in an SDL window, either for play or to show a recorded run. Both commands get
 * their app from OpenWindow, load a scene and hand Run a plain function to ask whether to go on.
 * That function takes no arguments, so a replay reaches its driver through a file-wide pointer.
 * The launch must already be filled, as its folders and scene are used unchecked; a window that
 * cannot open gives exit code 2.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/simulator/RunSimulator.h"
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
        // A variable set to nothing counts as not set. With both set the result reads like
        // WAYLAND_DISPLAY="wayland-0" or DISPLAY=":0".
        if (value && *value)
            named += std::string(named.empty() ? "" : " or ") + variable + "=\"" + value + "\"";
    }
    return named;
}

// The window's loop asks this once a frame whether to go on; a replay in the
// window answers through the driver of its run.
ReplayDriver* g_windowReplay = nullptr;

bool KeepReplaying() {
    // The stop signal is asked first, so once it has come the driver is not moved on by another
    // frame.
    return KeepRunning() && (!g_windowReplay || g_windowReplay->Frame());
}

std::unique_ptr<engine::SdlApp> OpenWindow(const Options& o, const Launch& launch) {
    engine::SdlApp::Config window;
    window.dataDir = launch.dataDir;
    window.assetsDir = launch.assetsDir;
    window.seed = o.seed;
    window.identity = Identity();
    // 0 means no --size was given and leaves the window's own default in place.
    if (o.width > 0)
        window.width = o.width;
    if (o.height > 0)
        window.height = o.height;
    engine::SdlApp::Failure failure = engine::SdlApp::Failure::None;
    std::string why;
    auto desktop = engine::SdlApp::Create(window, failure, why);
    if (!desktop) {
        const std::string displays = NamedDisplays();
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
        return nullptr;
    }
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, launch.dataDir.string());
    // Done here so that the services are in place before either caller loads its scene.
    InstallLocalServices(launch.dataDir);
    return desktop;
}

}  // namespace

int PlayInWindow(const Options& o, const Launch& launch) {
    auto desktop = OpenWindow(o, launch);
    if (!desktop)
        return 2;
    if (!launch.scene.empty())
        desktop->LoadScene(launch.scene);
    return desktop->Run(&KeepRunning);
}

int ReplayInWindow(const Options& o, const Launch& launch, const RunRecord& record) {
    auto desktop = OpenWindow(o, launch);
    if (!desktop)
        return 2;
    desktop->LoadScene("InGame");
    ReplayDriver driver(record);
    // The driver is a local, so the pointer is set only around Run and cleared before the driver
    // goes away.
    g_windowReplay = &driver;
    desktop->Run(&KeepReplaying);
    g_windowReplay = nullptr;
    // The leading :: is needed: inside app, plain Replay names the command function, not this
    // type. The reference points into driver and lives no longer than it does.
    const ::Replay& replay = driver.result();
    // Run's own return value is not used; the driver's result decides the exit code, and the
    // report line is printed for a finished run alone.
    if (replay.end != SimulationEnd::Done) {
        std::fprintf(stderr, "skyhop: replay: the run did not play to its end in the window\n");
        return 1;
    }
    std::printf("%s\n", RunReportLine(replay.run).c_str());
    return 0;
}

}  // namespace app
