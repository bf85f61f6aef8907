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

bool ReadyForRun() {
    return InGameMgr::HasInstance() && GLOBAL::eFlowState == ED::FlowState::InGame &&
           GLOBAL::eInGameState == ED::InGameState::Ready;
}

// Ends a run that ran out of frames wherever it is, and prepares the next.
void AbandonRun(InGameMgr& mgr) {
    UIPopupMgr* popups = UIPopupMgr::Instance();
    if (popups->IsEnable(PopupType::Continue))
        popups->ClosePopup(PopupType::Continue);
    mgr.StopAllRoutines();
    mgr.m_bIsAuto = false;
    mgr.m_cbInGameFinish = nullptr;
    mgr.setReady();
}

}  // namespace

Simulation SimulateRuns(engine::HeadlessApp& app, const SimulatorOptions& options,
                        const std::function<void(const SimulatedRun&)>& onRun) {
    Simulation result;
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
        if (stopped) {
            result.end = SimulationEnd::Stopped;
            break;
        }
        if (!options.recordDir.empty() && finished) {
            record.run = run.index;
            record.frames = run.frames;
            record.capped = run.capped;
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

Replay ReplayRun(engine::HeadlessApp& app, const RunRecord& record, int64_t startFrames) {
    Replay result;
    app.LoadScene("InGame");
    if (!app.StepUntil(ReadyForRun, static_cast<int>(startFrames))) {
        result.end = SimulationEnd::SceneNotReady;
        return result;
    }
    const engine::Ref<InGameMgr> mgr(InGameMgr::Instance());
    // The scene's own set-up ran with its own state; this one is the record's.
    mgr->setReplay(&record);
    mgr->setReady();
    SimulatedRun& run = result.run;
    run.index = record.run;
    bool finished = false;
    auto onFinish = [&finished, &run, &result, mgr] {
        finished = true;
        if (mgr) {
            run.stats = mgr->STATS();
            result.steps = mgr->RUN_STEP();
            mgr->setReplay(nullptr);
        }
    };
    engine::Engine::SetFixedStepPhase(record.stepPhase);
    engine::TimeControl::SetTime(record.clockTime);
    engine::TimeControl::SetFixedTime(record.clockFixedTime);
    engine::TimeControl::SetRealtime(record.clockRealtime);
    if (!mgr->setPlay(onFinish)) {
        mgr->setReplay(nullptr);
        result.end = SimulationEnd::RunCannotStart;
        return result;
    }
    // A capped run ends where the record's did; any other ends by itself,
    // and one that does not has left its record behind.
    const int64_t limit = record.capped ? record.frames : 10 * (record.frames + record.steps) + 6000;
    while (!finished && mgr) {
        if (run.frames >= limit) {
            run.capped = record.capped;
            run.stats = mgr->STATS();
            AbandonRun(*mgr);
            mgr->setReplay(nullptr);
            if (!record.capped)
                result.end = SimulationEnd::Stopped;
            break;
        }
        app.Step(1);
        ++run.frames;
    }
    return result;
}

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
