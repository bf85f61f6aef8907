#include "app/simulator/RunSimulator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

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
        auto onFinish = [&finished, &run, mgr] {
            finished = true;
            if (mgr)
                run.stats = mgr->STATS();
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
        if (onRun)
            onRun(run);
        result.runs.push_back(run);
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
