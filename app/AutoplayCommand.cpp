#include <cstdio>
#include <iostream>
#include <system_error>

#include "app/Commands.h"
#include "app/HeadlessStart.h"
#include "app/simulator/RunSimulator.h"
#include "engine/core/Debug.h"
#include "game/services/LocalServices.h"

namespace app {

int Autoplay(const Options& o, const Launch& launch) {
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
    const auto runs = SimulateRuns(app, sim, [&o](const SimulatedRun& run) {
        if (o.report)
            std::cout << RunReportLine(run) << std::endl;
    });
    std::cout << RunSummaryLine(runs) << std::endl;
    if (launch.scratch) {
        std::error_code ec;
        std::filesystem::remove_all(*launch.scratch, ec);
    }
    if (static_cast<int>(runs.size()) < o.runs) {
        std::fprintf(stderr, "skyhop: the play scene did not come up for run %zu\n", runs.size() + 1);
        return 1;
    }
    return 0;
}

}  // namespace app
