/*
 * Reads a recorded run from a file and plays it once more, printing its report line when the run
 * comes to its end. The record is read and checked first, apart from the game. Replay then hands
 * it to the headless loop here or to the window's, and clears away a scratch data folder
 * afterwards. Results travel as exit codes, with the reason on standard error.
 */
#include <cstdio>
#include <iostream>
#include <system_error>

#include "app/Commands.h"
#include "app/HeadlessStart.h"
#include "app/simulator/RunSimulator.h"
#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "game/services/LocalServices.h"

namespace app {

std::optional<RunRecord> ReadRunRecord(const std::string& file) {
    std::string why;
    const std::optional<std::string> text =
        engine::FileUtil::ReadFile(file, RunRecord::kMaxBytes, &why, engine::FileUtil::Links::Follow);
    // Some failures leave `why` empty, so the message falls back on a general reason.
    if (!text) {
        std::fprintf(stderr, "skyhop: replay: cannot read %s (%s)\n", file.c_str(),
                     why.empty() ? "missing, not a file or too large" : why.c_str());
        return std::nullopt;
    }
    std::optional<RunRecord> record = RunRecord::Parse(*text, why);
    if (!record) {
        std::fprintf(stderr, "skyhop: replay: %s is %s\n", file.c_str(), why.c_str());
        return std::nullopt;
    }
    // The rules may have changed in between: another version's run would
    // play out differently, and quietly so.
    if (record->version != SKYHOP_VERSION) {
        std::fprintf(stderr,
                     "skyhop: replay: %s was played on version %s; this is %s, which cannot replay it\n",
                     file.c_str(), record->version.c_str(), SKYHOP_VERSION);
        return std::nullopt;
    }
    return record;
}

namespace {

// Driver and app take turns: Frame() decides whether the run goes on, then Step(1) plays that
// frame.
int PlayBack(const Options& o, const Launch& launch, const RunRecord& record) {
    engine::HeadlessApp::Config config = HeadlessConfig(o, launch);
    config.seed = record.seed;
    engine::HeadlessApp app(config);
    // Checked before the scene loads, so a missing renderer fails at once and not after a whole
    // run.
    if (app.config().render && !app.rendering()) {
        std::fprintf(stderr, "skyhop: no offscreen rendering for --screenshot (see the log above)\n");
        return 2;
    }
    engine::Debug::Log("skyhop {} replays run {}; data in {}", SKYHOP_VERSION, record.run,
                       launch.dataDir.string());
    InstallLocalServices(launch.dataDir);
    // With --frames the replay stops after that many frames (its last one
    // drawn with --screenshot); a run that ended by then still says its line.
    app.LoadScene("InGame");
    ReplayDriver driver(record);
    bool ended = true;
    // Frames spent waiting for the scene count too. With --frames 3 the app steps three times; the
    // fourth Frame() call comes before the limit check, so a run that ended in the third step is
    // still reported.
    for (int64_t frame = 0; driver.Frame(); ++frame) {
        if (o.frames >= 0 && frame >= o.frames) {
            ended = false;
            break;
        }
        app.Step(1);
    }
    const ::Replay& replay = driver.result();
    std::string why;
    // A replay cut short has no final result, so it prints no report line.
    if (!ended) {
        if (!o.screenshot.empty() && !app.Screenshot(o.screenshot, &why)) {
            std::fprintf(stderr, "skyhop: --screenshot: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    switch (replay.end) {
        case SimulationEnd::Done:
            break;
        case SimulationEnd::SceneNotReady:
            std::fprintf(stderr, "skyhop: replay: the play scene did not come up\n");
            return 1;
        case SimulationEnd::RunCannotStart:
            std::fprintf(stderr, "skyhop: replay: the run cannot start: the play scene has no hero\n");
            return 1;
        case SimulationEnd::Stopped:
            std::fprintf(stderr, "skyhop: replay: the run did not end where its record did (damaged?)\n");
            return 1;
    }
    std::cout << RunReportLine(replay.run) << std::endl;
    // The report line is already out here; a failed picture only changes the exit code.
    if (!o.screenshot.empty() && !app.Screenshot(o.screenshot, &why)) {
        std::fprintf(stderr, "skyhop: --screenshot: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int Replay(const Options& o, Launch& launch, const RunRecord& record) {
    const int code = o.headless ? PlayBack(o, launch, record) : ReplayInWindow(o, launch, record);
    // By now PlayBack's app is destroyed. A folder that cannot be removed does not throw or change
    // the exit code.
    if (launch.scratch) {
        launch.lock.Release();
        std::error_code ec;
        std::filesystem::remove_all(*launch.scratch, ec);
    }
    return code;
}

}  // namespace app
