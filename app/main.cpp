#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "content/ContentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/device/DeviceCommon.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/platform/sdl/SdlApp.h"
#include "game/play/RunSimulator.h"
#include "game/profile/SaveInspector.h"
#include "game/services/LocalServices.h"

namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) {
    g_interrupted = true;
}
bool KeepRunning() {
    return !g_interrupted;
}

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// The headless loop. With a frame limit it runs as fast as it can (tools,
// tests); without one it keeps real time until interrupted or asked to quit.
int RunHeadless(engine::HeadlessApp& app, int64_t frames) {
    if (frames >= 0) {
        for (int64_t i = 0; i < frames && !app.device().quitRequested() && !g_interrupted; ++i)
            app.Step(1);
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration<double>(app.config().frameSeconds);
    auto next = Clock::now();
    while (!app.device().quitRequested() && !g_interrupted) {
        app.Step(1);
        next += std::chrono::duration_cast<Clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode >= 0)
        return parsed.exitCode;
    if (parsed.options.saveDump) {
        // The save password and file names may be overridden in the settings.
        auto found = engine::Resources::FindAssetsRoot(ExecutableDir(argv[0]), parsed.options.assetsDir);
        if (found.folder)
            engine::Settings::Load(*found.folder / "settings.json");
        return DumpSaves(engine::DeviceCommon::DataFolder(parsed.options.dataDir), std::cout);
    }
    const app::Options& o = parsed.options;

    auto assets = engine::Resources::FindAssetsRoot(ExecutableDir(argv[0]), o.assetsDir);
    if (!assets.folder) {
        std::fprintf(stderr, "skyhop: %s\n", assets.error.c_str());
        return 2;
    }
    // The automatic player plays real runs that count on the account: unless
    // asked for a folder, it plays on a scratch one, never the player's own.
    std::optional<std::filesystem::path> scratch;
    if (o.autoplay && o.dataDir.empty()) {
        std::error_code ec;
        scratch =
            std::filesystem::temp_directory_path(ec) / ("skyhop-autoplay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(*scratch, ec);
    }
    const std::filesystem::path dataDir = scratch ? *scratch : engine::DeviceCommon::DataFolder(o.dataDir);

    content::RegisterAll();
    const std::string scene = o.scene.empty() ? content::StartSceneName() : o.scene;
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

    if (!o.headless) {
        engine::SdlApp::Config window;
        window.dataDir = dataDir;
        window.assetsDir = *assets.folder;
        window.seed = o.seed;
        if (o.width > 0)
            window.width = o.width;
        if (o.height > 0)
            window.height = o.height;
        engine::SdlApp::Failure failure = engine::SdlApp::Failure::None;
        std::string why;
        auto desktop = engine::SdlApp::Create(window, failure, why);
        if (!desktop) {
            if (failure == engine::SdlApp::Failure::NoDisplay)
                std::fprintf(
                    stderr, "skyhop: no display available (%s); to run without a window: skyhop --headless\n",
                    why.c_str());
            else
                std::fprintf(
                    stderr,
                    "skyhop: cannot draw in a window (%s); to run without a window: skyhop --headless\n",
                    why.c_str());
            return 2;
        }
        engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, dataDir.string());
        InstallLocalServices(dataDir);
        if (!scene.empty())
            desktop->LoadScene(scene);
        return desktop->Run(&KeepRunning);
    }

    engine::HeadlessApp::Config config;
    config.dataDir = dataDir;
    config.assetsDir = *assets.folder;
    config.seed = o.seed;
    config.logToFile = true;
    config.render = !o.screenshot.empty();
    if (o.width > 0)
        config.width = o.width;
    if (o.height > 0)
        config.height = o.height;
    engine::HeadlessApp app(config);
    if (config.render && !app.rendering()) {
        std::fprintf(stderr, "skyhop: no offscreen rendering for --screenshot (see the log above)\n");
        return 2;
    }
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, dataDir.string());
    InstallLocalServices(dataDir);
    if (o.autoplay) {
        SimulatorOptions sim;
        sim.runs = o.runs;
        sim.forcePerfect = o.forcePerfect;
        sim.maxFrames = o.maxFrames;
        const auto runs = SimulateRuns(app, sim, [&o](const SimulatedRun& run) {
            if (o.report)
                std::cout << RunReportLine(run) << std::endl;
        });
        std::cout << RunSummaryLine(runs) << std::endl;
        if (scratch) {
            std::error_code ec;
            std::filesystem::remove_all(*scratch, ec);
        }
        if (static_cast<int>(runs.size()) < o.runs) {
            std::fprintf(stderr, "skyhop: the play scene did not come up for run %zu\n", runs.size() + 1);
            return 1;
        }
        return 0;
    }
    if (!scene.empty())
        app.LoadScene(scene);
    const int code = RunHeadless(app, o.frames);
    if (code == 0 && !o.screenshot.empty()) {
        if (!app.Screenshot(o.screenshot)) {
            std::fprintf(stderr, "skyhop: cannot write the screenshot \"%s\"\n", o.screenshot.c_str());
            return 1;
        }
    }
    return code;
}
