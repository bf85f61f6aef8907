/*
 * Plays runs of the play scene frame by frame, either new ones with the automatic player or a
 * recorded one again, and turns results into JSON lines. Both ways wait until the process-wide
 * flow state says the scene is ready, start the run on InGameMgr with a callback, and step until
 * that callback reports the end. A run that goes on too long is abandoned, which also readies the
 * manager for another. ReplayDriver splits the same work into single frames, so that a loop
 * elsewhere can do the stepping.
 */
#include "app/simulator/RunSimulator.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FileUtil.h"
#include "engine/core/TimeControl.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/InGameMgr.h"

namespace {

// The instance is checked as well as the flow state, since callers go on to use the manager.
bool ReadyForRun() {
    return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
           GLOBAL::eInGameState == ED::InGameState::Ready;
}

// Ends a run that ran out of frames wherever it is, and prepares the next.
void AbandonRun(InGameMgr& mgr) {
    UIPopupMgr* popups = UIPopupMgr::Instance();
    if (popups->IsEnable(PopupType::Continue))
        popups->ClosePopup(PopupType::Continue);
    // Routines are stopped before setReady, so that none left from the old run carries on into the
    // next.
    mgr.StopAllRoutines();
    // With this off, the next run in SimulateRuns starts the automatic player afresh through
    // setPlay_Auto.
    mgr.m_bIsAuto = false;
    // The callback refers to the caller's locals for this run; called later, it would write to
    // variables that are gone.
    mgr.m_cbInGameFinish = nullptr;
    mgr.setReady();
}

}  // namespace

Simulation SimulateRuns(engine::HeadlessApp& app, const SimulatorOptions& options,
                        const std::function<void(const SimulatedRun&)>& onRun) {
    Simulation result;
    // Without keepGoing nothing ever asks for a stop.
    const auto stopAsked = [&options] { return options.keepGoing && !options.keepGoing(); };
    app.LoadScene("InGame");
    if (!app.StepUntil(ReadyForRun, static_cast<int>(options.startFrames))) {
        result.end = SimulationEnd::SceneNotReady;
        return result;
    }

    for (int i = 1; i <= options.runs; ++i) {
        if (stopAsked()) {
            result.end = SimulationEnd::Stopped;
            break;
        }
        // Asked again for each run, because the manager may need some frames to get ready after
        // the last one.
        if (!app.StepUntil(ReadyForRun, static_cast<int>(options.startFrames))) {
            result.end = SimulationEnd::SceneNotReady;
            break;
        }
        const engine::Ref<InGameMgr> mgr(InGameMgr::Instance());
        SimulatedRun run;
        run.index = i;
        bool finished = false;
        RunRecord record;
        // Taken as the run ends: the set-up of the next run starts a new record.
        auto onFinish = [&finished, &run, &record, mgr] {
            // Sets the flag that ends the stepping loop, even when the manager is already gone and
            // there are no stats to copy.
            finished = true;
            if (mgr) {
                run.stats = mgr->STATS();
                record = mgr->RECORD();
            }
        };
        // The automatic player stays on from run to run once started. The
        // scene is ready, so a refusal means this run can never start: waiting
        // for it to end would wait for ever.
        const bool started = mgr->m_bIsAuto ? mgr->setPlay(onFinish) : mgr->setPlay_Auto(onFinish);
        if (!started) {
            result.end = SimulationEnd::RunCannotStart;
            break;
        }
        if (options.forcePerfect)
            mgr->m_bIsTestForcePerfectAuto = true;

        bool stopped = false;
        while (!finished) {
            if (!mgr)
                break;  // the scene went away under the run
            // Checked before the step: with maxFrames 100 the app steps 100 times, and a run that
            // finishes in the hundredth step is not capped. The stats are taken before AbandonRun
            // prepares the next run.
            if (options.maxFrames > 0 && run.frames >= options.maxFrames) {
                run.capped = true;
                run.stats = mgr->STATS();
                AbandonRun(*mgr);
                break;
            }
            if (stopAsked()) {
                AbandonRun(*mgr);
                stopped = true;
                break;
            }
            app.Step(1);
            ++run.frames;
        }
        // Leaves before the record, onRun and the result list, so the dropped run appears in none
        // of them.
        if (stopped) {
            result.end = SimulationEnd::Stopped;
            break;
        }
        // Only onFinish fills the record; without it there is nothing to write.
        if (!options.recordDir.empty() && finished) {
            record.run = run.index;
            record.frames = run.frames;
            record.capped = run.capped;
            // Run 12 becomes "run-12.run". The longest int needs 20 characters with the closing
            // null, so 32 is enough.
            char name[32];
            std::snprintf(name, sizeof name, "run-%d.run", run.index);
            std::string why;
            if (!engine::FileUtil::WriteFileAtomic(options.recordDir / name, record.ToText(), &why))
                engine::Debug::LogError("autoplay: the record of run {} could not be written ({})", run.index,
                                        why);
        }
        if (onRun)
            onRun(run);
        result.runs.push_back(run);
    }
    return result;
}

ReplayDriver::ReplayDriver(const RunRecord& record, int64_t startFrames)
    : m_record(record), m_startFrames(startFrames) {
    m_result.run.index = record.run;
}

// Moves from waiting for the scene, to running, to done; once done it keeps answering false. The
// caller must step one frame after each true.
bool ReplayDriver::Frame() {
    if (m_done)
        return false;
    if (!m_mgr) {
        if (m_started) {
            // The scene went away under the run (the window closed it).
            m_done = true;
            return false;
        }
        // The first call never begins the run, so at least one frame passes after the scene was
        // asked for; until then the flow state could still be that of an earlier scene.
        if (m_waited > 0 && ReadyForRun())
            return Begin();
        // With 600 start frames, 600 calls wait and the next one gives up, unless the scene is
        // ready by then.
        if (m_waited >= m_startFrames) {
            m_result.end = SimulationEnd::SceneNotReady;
            m_done = true;
            return false;
        }
        ++m_waited;
        return true;
    }
    // The callback fires inside a step, so the end is noticed on the following call and no extra
    // frame is counted.
    if (m_finished) {
        m_done = true;
        return false;
    }
    // A capped run ends where the record's did; any other ends by itself,
    // and one that does not has left its record behind.
    const int64_t limit = m_record.capped ? m_record.frames : 10 * (m_record.frames + m_record.steps) + 6000;
    // A record capped at 1000 frames stops after 1000. One that ended by itself in 1000 frames and
    // 3000 steps may take 10 * 4000 + 6000 = 46000 frames before it is given up.
    if (m_result.run.frames >= limit) {
        m_result.run.capped = m_record.capped;
        m_result.run.stats = m_mgr->STATS();
        AbandonRun(*m_mgr);
        // The manager holds a pointer to a record it does not own, so it is cleared before the
        // driver lets go.
        m_mgr->setReplay(nullptr);
        if (!m_record.capped)
            m_result.end = SimulationEnd::Stopped;
        m_done = true;
        return false;
    }
    ++m_result.run.frames;
    return true;
}

// Starts the replay within the frame about to be stepped. The record goes in before setReady so
// that the set-up uses it, and the clocks are set before setPlay.
bool ReplayDriver::Begin() {
    m_mgr = engine::Ref<InGameMgr>(InGameMgr::Instance());
    m_started = true;
    // The scene's own set-up ran with its own state; this one is the record's.
    m_mgr->setReplay(&m_record);
    m_mgr->setReady();
    // The clocks as they stood when the run began, so that its waits end in the same frames.
    engine::Engine::SetFixedStepPhase(m_record.stepPhase);
    engine::TimeControl::SetTime(m_record.clockTime);
    engine::TimeControl::SetFixedTime(m_record.clockFixedTime);
    engine::TimeControl::SetRealtime(m_record.clockRealtime);
    auto onFinish = [this] {
        m_finished = true;
        if (m_mgr) {
            m_result.run.stats = m_mgr->STATS();
            m_result.steps = m_mgr->RUN_STEP();
            m_mgr->setReplay(nullptr);
        }
    };
    // On a refusal the callback will not clear the record, so it is taken back here.
    if (!m_mgr->setPlay(onFinish)) {
        m_mgr->setReplay(nullptr);
        m_result.end = SimulationEnd::RunCannotStart;
        m_done = true;
        return false;
    }
    // This call's frame already belongs to the run. Counted this way, a run over N steps reports N
    // frames, as in SimulateRuns.
    ++m_result.run.frames;
    return true;
}

Replay ReplayRun(engine::HeadlessApp& app, const RunRecord& record, int64_t startFrames) {
    app.LoadScene("InGame");
    ReplayDriver driver(record, startFrames);
    // Frame() comes before each step, so no step is taken once the run has ended.
    while (driver.Frame())
        app.Step(1);
    return driver.result();
}

// Keys appear in the order they are set, and dump() without an indent keeps it all on one line.
std::string RunReportLine(const SimulatedRun& run) {
    const RunStats& s = run.stats;
    nlohmann::ordered_json j;
    j["run"] = run.index;
    j["score"] = s.score;
    j["floors"] = s.floors;
    j["perfects"] = s.perfects;
    j["longest_chain"] = s.longestChain;
    j["fevers"] = s.fevers;
    j["gold"] = s.goldCredited;
    j["reward_payouts"] = s.rewardPayouts;
    j["piece_index"] = s.pieceIndex;
    j["piece_collected"] = s.pieceCollected;
    j["continue_offered"] = s.continueOffered;
    j["frames"] = run.frames;
    j["capped"] = run.capped;
    return j.dump();
}

std::string RunSummaryLine(const std::vector<SimulatedRun>& runs) {
    nlohmann::ordered_json j;
    j["summary"] = true;
    j["runs"] = runs.size();
    // Totals are 64-bit, since many runs added together can pass what an int holds.
    int64_t score = 0, floors = 0, frames = 0, gold = 0;
    int best = 0, capped = 0, continues = 0, pieces = 0;
    for (const SimulatedRun& r : runs) {
        score += r.stats.score;
        floors += r.stats.floors;
        frames += r.frames;
        gold += r.stats.goldCredited;
        best = std::max(best, r.stats.score);
        capped += r.capped ? 1 : 0;
        continues += r.stats.continueOffered ? 1 : 0;
        pieces += r.stats.pieceCollected ? 1 : 0;
    }
    // An empty set divides by 1, giving means of 0 instead of 0 / 0. Scores 10, 20 and 60 give a
    // mean of 90 / 3 = 30 and a best of 60.
    const double n = runs.empty() ? 1.0 : static_cast<double>(runs.size());
    j["mean_score"] = static_cast<double>(score) / n;
    j["best_score"] = best;
    j["mean_floors"] = static_cast<double>(floors) / n;
    j["gold"] = gold;
    j["continues_offered"] = continues;
    j["pieces_collected"] = pieces;
    j["capped"] = capped;
    j["frames"] = frames;
    return j.dump();
}
