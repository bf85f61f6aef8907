/*
 * Runs the game without a window, either for a fixed number of frames or in real time.
 * HeadlessConfig builds the app's settings for this command and for autoplay. PlayHeadless creates
 * the app, installs the services, loads the scene, steps the frames and then saves the screenshot
 * if one was asked for.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/Commands.h"
#include "app/HeadlessStart.h"
#include "engine/core/Debug.h"
#include "game/services/LocalServices.h"

namespace app {

namespace {

// With a frame limit it runs as fast as it can (tools, tests); without one it
// keeps real time until interrupted or asked to quit.
void RunFrames(engine::HeadlessApp& app, int64_t frames) {
    if (frames >= 0) {
        for (int64_t i = 0; i < frames && !app.device().quitRequested() && KeepRunning(); ++i)
            app.Step(1);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration<double>(app.config().frameSeconds);
    auto next = Clock::now();
    while (!app.device().quitRequested() && KeepRunning()) {
        app.Step(1);
        // The deadline moves on from the last deadline, not from the present time, so delays do
        // not add up. With frames of 20 ms, one that takes 30 ms is followed by a sleep of about
        // 10 ms after the next if that takes no time.
        next += std::chrono::duration_cast<Clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

engine::HeadlessApp::Config HeadlessConfig(const Options& o, const Launch& launch) {
    engine::HeadlessApp::Config config;
    config.dataDir = launch.dataDir;
    config.assetsDir = launch.assetsDir;
    config.seed = o.seed;
    config.logToFile = true;
    config.identity = Identity();
    // Offscreen drawing is switched on only for a screenshot; other headless runs go without it.
    config.render = !o.screenshot.empty();
    // A size of 0 means none was asked for and leaves the default of the config.
    if (o.width > 0)
        config.width = o.width;
    if (o.height > 0)
        config.height = o.height;
    return config;
}

int PlayHeadless(const Options& o, const Launch& launch) {
    engine::HeadlessApp app(HeadlessConfig(o, launch));
    // Checked before any frame runs, so that a long run does not end without its picture.
    if (app.config().render && !app.rendering()) {
        std::fprintf(stderr, "skyhop: no offscreen rendering for --screenshot (see the log above)\n");
        return 2;
    }
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, launch.dataDir.string());
    InstallLocalServices(launch.dataDir);
    if (!launch.scene.empty())
        app.LoadScene(launch.scene);
    RunFrames(app, o.frames);
    std::string why;
    if (!o.screenshot.empty() && !app.Screenshot(o.screenshot, &why)) {
        std::fprintf(stderr, "skyhop: --screenshot: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace app
