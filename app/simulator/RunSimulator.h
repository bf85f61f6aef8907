#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/play/RunRecord.h"
#include "game/play/RunStats.h"

namespace engine {
class HeadlessApp;
}  // namespace engine
class InGameMgr;

// Plays runs of the play scene with its automatic player, for balancing and
// for tests: the scene must have been started on its own (the direct start),
// so that a finished run prepares the next one in place.
struct SimulatorOptions {
    int runs = 1;
    bool forcePerfect = false;
    // A run still going after this many frames is ended and reported as capped; ≤ 0: no cap.
    int64_t maxFrames = 0;
    // Frames to wait for the scene to come up before giving up.
    int64_t startFrames = 600;
    // Asked between runs and between frames (optional): false stops the
    // simulation, and the run in progress is dropped unreported.
    std::function<bool()> keepGoing;
    // When set, each finished run is written there as a record ("run-N.run").
    std::filesystem::path recordDir;
};

struct SimulatedRun {
    int index = 0;  // 1-based
    RunStats stats;
    int64_t frames = 0;
    bool capped = false;
};

// Why a simulation ended.
enum class SimulationEnd {
    Done,            // every run asked for was played
    SceneNotReady,   // the play scene never became ready for a run
    RunCannotStart,  // the scene was ready but refused the run (no hero: the tables are missing)
    Stopped,         // keepGoing said stop
};

struct Simulation {
    std::vector<SimulatedRun> runs;
    SimulationEnd end = SimulationEnd::Done;
};

// Loads "InGame", plays `runs` runs and returns them; `onRun` (optional) hears
// each one as it ends. Fewer runs come back, with the reason, when the
// simulation ends early.
Simulation SimulateRuns(engine::HeadlessApp& app, const SimulatorOptions& options,
                        const std::function<void(const SimulatedRun&)>& onRun = {});

// Plays `record` once more in the play scene: the same run, whatever frame
// length `app` uses. `frames` and `capped` come from this replay; the end is
// RunCannotStart when the scene refuses the run, SceneNotReady when it never
// comes up, and Stopped when the record ran out (a run that never ends: one
// past the record's own frames and steps, many times over).
struct Replay {
    SimulatedRun run;
    int64_t steps = 0;  // the fixed steps the run moved in
    SimulationEnd end = SimulationEnd::Done;
};
Replay ReplayRun(engine::HeadlessApp& app, const RunRecord& record, int64_t startFrames = 600);

// The same, one frame at a time, for a loop that is not ours (the window's):
// after "InGame" was asked for, call Frame() before every frame; it answers
// whether to go on. The record must outlive the driver.
class ReplayDriver {
public:
    explicit ReplayDriver(const RunRecord& record, int64_t startFrames = 600);
    bool Frame();
    const Replay& result() const { return m_result; }

private:
    bool Begin();

    const RunRecord& m_record;
    int64_t m_startFrames;
    int64_t m_waited = 0;
    engine::Ref<InGameMgr> m_mgr;
    bool m_started = false;
    bool m_finished = false;
    bool m_done = false;
    Replay m_result;
};

// One run as a line of JSON, and the summary line of a set of runs.
std::string RunReportLine(const SimulatedRun& run);
std::string RunSummaryLine(const std::vector<SimulatedRun>& runs);
