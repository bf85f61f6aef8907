#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/ED.h"
#include "game/base/Singleton.h"
#include "game/play/RunRecord.h"
#include "game/play/RunStats.h"
#include "game/toolkit/LcTimer.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ActorUnit;
class BackgroundController;
class BestScore;
class BoxItem;
class InGameCam;
class RewardObjectController;
class SceneMoveEffect;
class UI_InGame;

// Runs the play scene: one run after another. It owns the run's state, the
// boxes of the run, the score and the perfect and fever counters, the ready
// countdown, the order of work of every fixed step, the landing rules and the
// end of a run.
class InGameMgr : public Singleton<InGameMgr> {
public:
    static constexpr float m_fJumpHeight = 5.0f;
    static constexpr float m_fJump2Height = 0.8f;

    // Landing rules.
    static constexpr float kEdgeLandingX = 0.8f;
    static constexpr float kPerfectEffDelay = 0.06f;
    static constexpr int kMaxPerfectEff = 8;
    // The fever background starts to show above this gauge and deepens by a
    // step with every point more, until fever itself at kFeverGage.
    static constexpr int kFeverShowGage = 76;
    static constexpr float kFeverShowStep = 0.005f;
    // The background's climb with each landing: brisk over the first two
    // backgrounds, slower from the third on.
    static constexpr float kBgClimbNear = 0.005f;
    static constexpr float kBgClimbFar = 0.002f;
    static constexpr int kBgNearLast = 1;
    static constexpr float kBgClimbSeconds = 0.2f;
    // A marker (the reward object, the best score) hangs in one of seven
    // slots above the stack, one per point still missing, and falls a slot
    // per point earned: slot 7 - points left, 2.5 units each.
    static constexpr int kMarkerSlots = 7;
    static constexpr float kMarkerSlotHeight = 2.5f;
    static constexpr int kFeverGage = 100;
    static constexpr int kFeverPerfectCount = 8;
    static constexpr int kRewardStep = 50;
    static constexpr int kMarkerLeadPoints = 6;
    static constexpr int kContinueMinFloor = 10;
    static constexpr float kBonusObjRise = 0.3f;
    static constexpr float kAutoJumpReach = 4.0f;
    // The two vibrations, in milliseconds: a tick on every landing, a thud on a fall.
    static constexpr int kLandingVibration = 15;
    static constexpr int kFailVibration = 60;

    InGameMgr() = default;
    InGameMgr(const InGameMgr& other) = default;

    // Set in the scene.
    engine::Ref<SceneMoveEffect> m_scrSceneMoveEff;
    engine::Ref<engine::GameObject> m_goRoot;
    engine::Ref<InGameCam> m_scrFrontCam;
    engine::Ref<InGameCam> m_scrRealCam;
    engine::Ref<UI_InGame> m_scrUI;
    engine::Ref<BackgroundController> m_scrBG;
    engine::Ref<engine::Transform> m_trnBestScore_Move;
    engine::RoutineHandle m_coReward50;
    engine::RoutineHandle m_coBestScore;
    engine::Ref<engine::GameObject> m_goUnitRoot;
    engine::Ref<ActorUnit> m_scrUnit;
    bool m_bIsJumpPlay = false;
    bool m_bIsJump2Play = false;
    float m_fUnitParabolaSpd = 1.2f;
    engine::Ref<engine::Transform> m_trnBoxItemRoot;
    engine::Vector3 m_v3BoxItemCreatePoint;
    engine::Ref<engine::GameObject> m_goBoxItemBase;
    bool m_bIsBoxProcessPlay = false;
    bool m_bIsBoxRespawn = false;
    float m_fBoxCreateCurTime = 0.f;
    ED::BoxPattern m_eBoxPattern = ED::BoxPattern::None;
    std::vector<engine::Ref<BoxItem>> m_listBoxItem;
    int32_t m_nFeverGage = 0;
    int32_t m_nPerfectCount = 0;
    int32_t m_nFeverCount = 0;
    bool m_bIsPerfect = false;
    bool m_bIsFever = false;
    float m_fFeverBoxPosX = 0.f;
    engine::Ref<RewardObjectController> m_scrReward50;
    engine::Ref<engine::Transform> m_trnReward50_Move;
    engine::Ref<BestScore> m_scrBestScore;
    bool m_bIsBonusObjMoveUp = false;
    int32_t m_nReward50_Value = kRewardStep;
    int32_t m_nCurScore = 0;
    int32_t m_nCurLandingBoxIndex = 0;
    int32_t m_nFailDir = 0;
    int32_t m_nPieceIndex = 0;
    bool m_bIsGetPiece = false;
    LcTimer m_scrReadyTimer;
    engine::Delegate<void()> m_cbInGameFinish;
    bool m_bIsBestScoreRenewal = false;
    bool m_bIsContinued = false;
    bool m_bIsContinueFirstBox = false;
    engine::RoutineHandle m_coJumpFinish;
    bool m_bIsTestForcePerfectAuto = false;
    bool m_bIsAuto = false;

    InGameCam* FrontCam() const;
    bool IsFever() const { return m_bIsFever; }
    float getFeverPosX() const { return m_fFeverBoxPosX; }
    bool IsContinued() const { return m_bIsContinued; }
    int GetGrade() const;

    // What the run so far amounts to, for the balancing report.
    const RunStats& STATS() const { return m_stats; }
    // The run so far as a record: what it started from and what steered it.
    const RunRecord& RECORD() const { return m_record; }
    // From the next set-up on, runs follow `record` instead of taps and
    // clocks: it puts back the account values and the random state, and
    // applies each event at its fixed step. Null plays live again. The
    // record must outlive the runs it steers.
    void setReplay(const RunRecord* record);
    bool IsReplaying() const { return m_pReplay != nullptr; }
    // The fixed steps the run has moved in so far.
    int64_t RUN_STEP() const { return m_nRunStep; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    // The game going to the background (a window losing focus) pauses a run
    // with its cover, as the pause button does.
    void OnApplicationPause(bool bIsPaused) override;

    void setReady();
    bool setPlay(engine::Delegate<void()> cbFinish);
    void cbReadyTimerFinish();
    void OnPressed();
    // On: the run holds and the cover shows. Off during a run: a count of
    // 3-2-1 (kResumeCountStep real seconds each) runs before play goes on.
    void setPause(bool bIsPause);
    // Paused, or counting down to play again: the run does not move.
    bool IsHeld() const;
    bool IsResumeCounting() const { return m_bIsResumeCount; }
    static constexpr int kResumeCountFrom = 3;
    static constexpr float kResumeCountStep = 0.5f;
    void setGameFinish();
    void cbSceneMoveEff_Finish();
    bool setPlay_Auto(engine::Delegate<void()> cbFinish);
    void flipForcePerfectAuto();

    void setInit();
    void setInit_BoxItem();
    void setInit_Continue();
    void setInit_Reward50Obj();
    void setInit_BestScoreObj();
    void setLoad_Unit();
    void setUp_Leaderboard();
    void setUp_Rank();

    // The landing rules.
    void setPlay_Jump();
    void cbJumpDown();
    void cbJumpFinish();
    // The small bounce that follows a landing, two frames after it.
    void setPlay_Bounce();
    void setCurFloorPos();
    void setJumpAndBoxMoveStop(BoxItem* scrBox);
    void processColliderCheck();
    void setLandingSuccess(BoxItem* scrItem);
    void setLandingFail(BoxItem* scrItem, int nFailDir);
    void setGold_Increase();
    void cbFallingCheck();
    void setPlay_ContinuePopup();
    void cbContinueResult(bool bIsResult);
    void setPlay_Reward50(int nValue);
    void setPlay_BestScore(int nValue);
    void setPlay_FeverTime();
    void setStop_FeverTime();
    void processBonusObjMoveUp();

    void processCreateBoxItem(float fDeltaTime);

    // The box of a floor (1 = the lowest), or null.
    BoxItem* getBoxItem(int nIndex) const;

private:
    engine::Routine coStart();
    engine::Routine coJumpFinish();
    engine::Routine coFallingCheck();
    engine::Routine coMarkerFall(int nKind, int nValue);
    engine::Routine coAutoPlay();
    engine::Routine coResumeCount();

    void setVibrate(int nMilliseconds) const;
    // The run's record: a new one at each set-up, its events as they happen.
    void setRecordStart();
    void noteRunEvent(RunRecord::Kind eKind);
    // Live, after anything that holds the run or lets it go: a hold of a run
    // under way (or counting in) is noted with the frames it lasted.
    void noteHoldChange();
    // A finished run's record, kept in the data folder when a person played it.
    void setRecordFinish();
    // Replay: what the record says for this step, before it (bInsideStep
    // false) or where the countdown would end (true). Live, at the step's
    // start: notes the perfect switch when it changed.
    void processReplayEvents(bool bInsideStep);
    void setReplayAccount();
    // Replay: the continue offer's answer, when its time has come.
    void processReplayAnswer();
    void processBoxItemMove(float fDeltaTime);
    void clearPerfectChain(int nUpToIndex);

    // Boxes below this list position have stopped for good, so the fixed step
    // starts its pass over the moving boxes here: a tall stack costs nothing.
    size_t m_nMoveScanFrom = 0;
    // No box below this list position is part of the perfect chain: a normal
    // landing clears every flag up to it, and only perfect landings set them
    // again, on the landed box and the one below it.
    size_t m_nPerfectScanFrom = 0;
    RunStats m_stats;
    engine::RoutineHandle m_coAuto;
    engine::RoutineHandle m_coResume;
    bool m_bIsResumeCount = false;
    engine::RoutineHandle m_coFalling;
    // One subscription each per run: a continue comes back through setPlay
    // and the countdown's end without a set-up in between.
    engine::Connection m_connReadyTimer;
    engine::Connection m_connPressed;
    RunRecord m_record;
    const RunRecord* m_pReplay = nullptr;
    size_t m_nReplayEvent = 0;
    size_t m_nReplaySpawn = 0;
    size_t m_nReplayAnswer = 0;
    int64_t m_nOfferFrame = 0;
    int64_t m_nRunStep = 0;
    int64_t m_nRunStartFrame = 0;
    // The frame of the run after which the hold being noted began; -1 none.
    int64_t m_nHeldAfterFrame = -1;
    bool m_bNotedPerfect = false;
    // Replay: the continue offer waits for the record's answer, not a button.
    bool m_bIsContinueAwaited = false;
};
