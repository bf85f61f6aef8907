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

namespace {

int Simulate(const Options& o, const Launch& launch) {
    engine::HeadlessApp app(HeadlessConfig(o, launch));
    if (app.config().render && !app.rendering()) {
        std::fprintf(stderr, "skyhop: no offscreen rendering for --screenshot (see the log above)\n");
        return 2;
    }
    engine::Debug::Log("skyhop {} started; data in {}", SKYHOP_VERSION, launch.dataDir.string());
    InstallLocalServices(launch.dataDir);
    SimulatorOptions sim;
    sim.runs = o.runs;
    sim.forcePerfect = o.forcePerfect;
    sim.maxFrames = o.maxFrames;
    sim.keepGoing = &KeepRunning;
    sim.recordDir = o.recordDir;
    // A run counts as unsaved when any save since the last run ended failed
    // (the start's own writes go with the first run): its gold, score and
    // count may not be on the disk, whatever the summary says.
    unsigned long long failedSaves = engine::FileUtil::FailedSaves();
    size_t unsavedRuns = 0;
    bool lastRunUnsaved = false;
    const Simulation result = SimulateRuns(app, sim, [&](const SimulatedRun& run) {
        if (o.report)
            std::cout << RunReportLine(run) << std::endl;
        const unsigned long long now = engine::FileUtil::FailedSaves();
        lastRunUnsaved = now != failedSaves;
        unsavedRuns += lastRunUnsaved ? 1 : 0;
        failedSaves = now;
    });
    // Saves that come after the last run's report still belong to it.
    if (!result.runs.empty() && !lastRunUnsaved && engine::FileUtil::FailedSaves() != failedSaves)
        ++unsavedRuns;
    // A run that cannot start says so alone: a summary of nothing reads like a result.
    if (result.end == SimulationEnd::RunCannotStart && result.runs.empty()) {
        std::fprintf(stderr,
                     "skyhop: run 1 cannot start: the play scene has no hero (see the log; are the "
                     "item and reward tables there?)\n");
        return 2;
    }
    std::cout << RunSummaryLine(result.runs) << std::endl;
    if (unsavedRuns > 0 && result.end == SimulationEnd::Done) {
        std::fprintf(stderr,
                     "skyhop: the saves of %zu of %zu runs failed (is the disk full? see the log); their "
                     "progress was not kept\n",
                     unsavedRuns, result.runs.size());
        return 1;
    }
    switch (result.end) {
        case SimulationEnd::Done:
            return 0;
        case SimulationEnd::SceneNotReady:
            std::fprintf(stderr, "skyhop: the play scene did not come up for run %zu\n",
                         result.runs.size() + 1);
            return 1;
        case SimulationEnd::RunCannotStart:
            std::fprintf(stderr, "skyhop: run %zu cannot start: the play scene has no hero\n",
                         result.runs.size() + 1);
            return 2;
        case SimulationEnd::Stopped:
            std::fprintf(stderr, "skyhop: stopped by a signal after %zu of %d runs\n", result.runs.size(),
                         o.runs);
            return 128 + StopSignal();
    }
    return 1;
}

}  // namespace

int Autoplay(const Options& o, Launch& launch) {
    // The app and its files close first; the scratch folder goes however the runs ended.
    const int code = Simulate(o, launch);
    if (launch.scratch) {
        // The lock file lies inside the folder to be deleted, and the launch belongs to the
        // caller, so its own end would come too late.
        launch.lock.Release();
        std::error_code ec;
        // A failed removal is ignored and leaves the exit code of the runs as it is.
        std::filesystem::remove_all(*launch.scratch, ec);
    }
    return code;
}

}  // namespace app
