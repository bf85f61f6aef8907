#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/CommandLine.h"
#include "content/ContentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DeviceCommon.h"
#include "engine/platform/headless/HeadlessApp.h"

namespace {

std::atomic<bool> g_interrupted{false};

void OnSignal(int) { g_interrupted = true; }

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// The headless loop. With a frame limit it runs as fast as it can (tools,
// tests); without one it keeps real time until interrupted or asked to quit.
int RunHeadless(engine::HeadlessApp& app, int64_t frames) {
    if (frames >= 0) {
        for (int64_t i = 0; i < frames && !app.device().quitRequested() && !g_interrupted; ++i) app.Step(1);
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
    if (parsed.exitCode >= 0) return parsed.exitCode;
    const app::Options& o = parsed.options;

    auto assets = engine::Resources::FindAssetsRoot(ExecutableDir(argv[0]), o.assetsDir);
    if (!assets.folder) {
        std::fprintf(stderr, "skyhop: %s\n", assets.error.c_str());
        return 2;
    }
    const std::filesystem::path dataDir = engine::DeviceCommon::DataFolder(o.dataDir);

    content::RegisterAll();
    const std::string scene = o.scene.empty() ? content::StartSceneName() : o.scene;
    if (!o.scene.empty() && !engine::SceneManager::HasScene(o.scene)) {
        std::string known;
        for (const auto& name : engine::SceneManager::SceneNames()) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "skyhop: no scene named \"%s\" (scenes: %s)\n", o.scene.c_str(),
                     known.empty() ? "none yet" : known.c_str());
        return 2;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (!o.headless) {
        // The desktop window comes with the renderer; until then the game
        // runs on the headless platform in real time.
        std::fprintf(stderr, "skyhop: this build has no window yet; running headless (Ctrl+C to stop)\n");
    }

    engine::HeadlessApp::Config config;
    config.dataDir = dataDir;
    config.assetsDir = *assets.folder;
    config.seed = o.seed;
    config.logToFile = true;
    engine::HeadlessApp app(config);
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, dataDir.string());
    if (!scene.empty()) app.LoadScene(scene);
    return RunHeadless(app, o.frames);
}
