#include "game/play/InGameMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/play/ActorUnit.h"
#include "game/play/BackgroundController.h"
#include "game/play/BoxItem.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameCam.h"
#include "game/play/RewardObjectController.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/services/SocialController.h"
#include "game/tables/ItemTableRow.h"
#include "game/tables/TableData.h"
#include "game/toolkit/BestScore.h"
#include "game/toolkit/InputMgr.h"
#include "game/toolkit/SceneMoveEffect.h"
#include "game/toolkit/SoundMgr.h"

namespace {

constexpr float kReadySeconds = 1.0f;

}  // namespace

InGameCam* InGameMgr::FrontCam() const {
    return m_scrFrontCam.get();
}

int InGameMgr::GetGrade() const {
    for (size_t i = 0; i < GLOBAL::list_Grade.size(); ++i)
        if (GLOBAL::list_Grade[i] >= m_nCurScore)
            return static_cast<int>(i);
    return static_cast<int>(GLOBAL::list_Grade.size()) - 1;
}

BoxItem* InGameMgr::getBoxItem(int nIndex) const {
    if (nIndex < 1 || nIndex > static_cast<int>(m_listBoxItem.size()))
        return nullptr;
    return m_listBoxItem[static_cast<size_t>(nIndex - 1)].get();
}

void InGameMgr::Awake() {
    // The scene's wiring is checked here, once; the run's code relies on it
    // from then on. The second camera is the one reference no rule uses.
    // A controller wired wrongly does not become the scene's controller.
    if (!RequireReferences({ENGINE_REF(m_scrSceneMoveEff), ENGINE_REF(m_goRoot), ENGINE_REF(m_scrFrontCam),
                            ENGINE_REF(m_scrUI), ENGINE_REF(m_scrBG), ENGINE_REF(m_trnBestScore_Move),
                            ENGINE_REF(m_goUnitRoot), ENGINE_REF(m_trnBoxItemRoot),
                            ENGINE_REF(m_goBoxItemBase), ENGINE_REF(m_scrReward50),
                            ENGINE_REF(m_trnReward50_Move), ENGINE_REF(m_scrBestScore)}))
        return;

    // The scene's one controller; the play scene's parts reach it from here on.
    singleton = this;
    if (engine::Device::IsSet()) {
        engine::Device::Get().SetNeverSleep(true);
        engine::Device::Get().SetTargetFrameRate(60);
    }
    GLOBAL::eScreenRatio = GLOBAL::GetScreenRatio();

    // The display's buttons reach the run through these; the display may
    // outlive the controller while a scene is torn down.
    m_scrUI->m_cbSetPause = engine::Bind(this, &InGameMgr::setPause);
    m_scrUI->m_cbSetPlay = engine::Bind(this, &InGameMgr::setPlay);
    m_scrUI->m_cbSetPlayAuto = engine::Bind(this, &InGameMgr::setPlay_Auto);
    m_scrUI->m_cbFlipForcePerfectAuto = engine::Bind(this, &InGameMgr::flipForcePerfectAuto);
    m_scrReward50->m_cbGoldIncrease = engine::Bind(this, &InGameMgr::setGold_Increase);
}

void InGameMgr::Start() {
    StartRoutine(coStart());
}

void InGameMgr::OnDisable() {
    StopAllRoutines();
}

engine::Routine InGameMgr::coStart() {
    m_scrSceneMoveEff->setUp();
    m_scrSceneMoveEff->setPlay(SceneMoveEffect::PlayType::Rewind,
                               engine::Bind(this, &InGameMgr::cbSceneMoveEff_Finish));

    bool bIsDirectStart = false;
    if (GLOBAL::eFlowState == ED::FlowState::None) {
        // Started on its own: nothing before this scene loaded the game's data.
        GLOBAL::eStartType = ED::StartType::InGame;
        bIsDirectStart = true;
        // The flow manager owns the back key and the background pause.
        co_await GameFlow::Get().coStartAlone();
    }
    m_scrUI->setUp(bIsDirectStart);
    GLOBAL::eFlowState = ED::FlowState::InGame;

    m_scrBG->Init();
    m_scrBG->SetMoveBackground(-1.f, 0.1f);
    setLoad_Unit();
    m_scrReward50->Init();
    m_scrBestScore->setUp(FrontCam()->getSideWorldPos(InGameCam::SideType::Left).x + 1.0f);

    while (m_scrSceneMoveEff->IsEnable())
        co_await engine::NextFrame();

    setReady();
    setVibrate(kLandingVibration);
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::Game_Start, 1.f, false);
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::BGM_Play, 1.f, true);
}

void InGameMgr::setLoad_Unit() {
    const cItemData* selected = Account::Instance()->getCurSelectItem(ED::ItemType::Unit);
    const ItemTableRow* row = selected ? TableData::getItemRow(selected->m_nUniqueIndex) : nullptr;
    if (!row) {
        engine::Debug::LogError("InGameMgr: no unit row for the selected unit");
        return;
    }
    engine::GameObject* go =
        GLOBAL::getObjectLoad(fmt::format("[Prefab]/{}", row->m_FileName), m_goUnitRoot.get());
    if (!go) {
        engine::Debug::LogError("InGameMgr: no unit resource \"{}\"", row->m_FileName);
        return;
    }
    go->transform()->SetLocalScale({0.8f, 0.8f, 1.f});
    m_scrUnit = go->GetComponent<ActorUnit>();
}

void InGameMgr::setReady() {
    setRecordStart();
    setInit();
    m_goRoot->SetActive(true);
    GLOBAL::eInGameState = ED::InGameState::Ready;
    // Through setPause, not the flag alone: a run that ended while paused
    // (its last second does not wait) leaves the cover and a held animation.
    setPause(false);

    m_nCurLandingBoxIndex = 0;
    m_bIsBestScoreRenewal = false;
    m_bIsContinued = false;
    m_bIsBonusObjMoveUp = false;
    m_bIsGetPiece = false;
    m_nReward50_Value = kRewardStep;
    m_nCurScore = 0;
    m_bIsContinueFirstBox = false;
    // A run started in place must not show the last run's score.
    m_scrUI->setScore(m_nCurScore);

    setInit_Continue();
    setInit_Reward50Obj();
    setInit_BestScoreObj();
    m_scrUI->setEnable_Pause(true);
    if (m_scrUnit)
        m_scrUnit->setUp();
    FrontCam()->setUp();

    // The run's piece box: none on the very first run, floor 10 until a piece
    // has ever been found, then a growing chance every fourth run or later.
    const Account* account = Account::Instance();
    m_nPieceIndex = 0;
    if (account->m_nInGameCount != 0) {
        if (account->m_nPieceInGameCount == 0) {
            m_nPieceIndex = 10;
        } else if (account->m_nInGameCount >= account->m_nPieceInGameCount + 4) {
            const int draw = engine::Random::Range(1, 101);
            if (Account::P_COIN_MIN_RATIO + account->m_nPCoin_AddRatio >= draw)
                m_nPieceIndex = engine::Random::Range(10, 30);
        }
    }
    m_stats = RunStats{};
    m_stats.pieceIndex = m_nPieceIndex;

    if (GLOBAL::eStartType == ED::StartType::Begin || GLOBAL::eStartType == ED::StartType::Main)
        setPlay(nullptr);
    m_bIsTestForcePerfectAuto = false;
}

void InGameMgr::setInit() {
    if (m_scrReadyTimer.IsPlaying())
        m_scrReadyTimer.Initialize();
    m_connReadyTimer.Disconnect();
    setInit_BoxItem();
    if (GLOBAL::eStartType == ED::StartType::InGame) {
        // A run started again in place goes back to the beach at once, zone
        // and all. A slide back alone kept the zone where the last run ended
        // (the zone count only moves up), so the new climb crept at the sky's
        // pace; the run's fall has brought the view to the ground anyway.
        m_scrBG->Init();
        m_scrBG->SetBackgroundLenght(0.f);
    }
    m_connPressed.Disconnect();
}

void InGameMgr::setInit_BoxItem() {
    m_bIsBoxProcessPlay = false;
    m_bIsBoxRespawn = false;
    m_fBoxCreateCurTime = 0.f;
    for (auto& box : m_listBoxItem)
        if (box)
            engine::Object::Destroy(box->gameObject());
    m_listBoxItem.clear();
    m_nMoveScanFrom = 0;
    m_nPerfectScanFrom = 0;
}

void InGameMgr::setInit_Continue() {
    m_fFeverBoxPosX = 0.f;
    m_bIsJumpPlay = false;
    m_bIsJump2Play = false;
    m_nFeverGage = 0;
    m_nPerfectCount = 0;
    m_nFeverCount = 0;
    m_bIsPerfect = false;
    m_bIsFever = false;
    m_scrBG->SetFeverBG(0.f, false, 1.f);
}

void InGameMgr::setInit_Reward50Obj() {
    StopRoutine(m_coReward50);
    m_scrReward50->SetIdle(m_nReward50_Value);
    m_trnReward50_Move->SetLocalPosition(engine::Vector3::zero());
}

void InGameMgr::setInit_BestScoreObj() {
    StopRoutine(m_coBestScore);
    m_scrBestScore->Init();
    m_trnBestScore_Move->SetLocalPosition(engine::Vector3::zero());
}

bool InGameMgr::setPlay(engine::Delegate<void()> cbFinish) {
    if (GLOBAL::eInGameState != ED::InGameState::Ready)
        return false;
    // Without a hero nothing can land or fall, so the run would never end.
    if (!m_scrUnit) {
        engine::Debug::LogError(
            "InGameMgr: no hero to play with (see the unit's line above); the run cannot start");
        return false;
    }
    m_cbInGameFinish = std::move(cbFinish);
    // The run's steps count from here: a set-up may wait frames for its start.
    if (!m_bIsContinued) {
        m_nRunStep = 0;
        m_nRunStartFrame = engine::Time::frameCount();
        m_record.stepPhase = engine::Engine::fixedStepPhase();
        m_record.clockTime = engine::Time::frameTimeAsDouble();
        m_record.clockFixedTime = engine::Time::fixedTimeAsDouble();
        m_record.clockRealtime = engine::Time::realtimeSinceStartupAsDouble();
    }
    m_connReadyTimer = m_scrReadyTimer._EventFinish.Connect(this, &InGameMgr::cbReadyTimerFinish);
    m_scrReadyTimer.Set(kReadySeconds);
    m_scrReadyTimer.Play(false, 0);
    return true;
}

void InGameMgr::cbReadyTimerFinish() {
    // A continue comes back through here without a set-up in between; the
    // new connection replaces the old, or every tap would be heard twice.
    // A replay is steered by its record alone.
    if (!m_pReplay)
        m_connPressed = InputMgr::Instance()->OnPressed.Connect(this, &InGameMgr::OnPressed);
    noteRunEvent(RunRecord::Kind::PlayBegins);
    GLOBAL::eInGameState = ED::InGameState::Play;
}

void InGameMgr::FixedUpdate() {
    if (GLOBAL::eFlowState != ED::FlowState::InGame || GLOBAL::eInGameState == ED::InGameState::None ||
        IsHeld())
        return;
    ++m_nRunStep;
    processReplayEvents(false);
    const float dt = engine::Time::deltaTime();
    // The countdown counts real time, so where it ends depends on the frames:
    // a replay ends it at the step the record says instead.
    if (m_scrReadyTimer.IsPlaying()) {
        if (m_pReplay)
            processReplayEvents(true);
        else
            m_scrReadyTimer.FixedUpdate();
    }
    if (GLOBAL::eInGameState == ED::InGameState::Ready)
        return;
    processCreateBoxItem(dt);
    processBoxItemMove(dt);
    processColliderCheck();
    if (m_scrUnit)
        m_scrUnit->processFixedUpdate(dt, m_fUnitParabolaSpd);
    FrontCam()->processSmoothMove(dt);
    FrontCam()->processFallingEffect(dt);
    processBonusObjMoveUp();
}

void InGameMgr::processBoxItemMove(float fDeltaTime) {
    // Every box below the scan start has stopped for good (a box moves only
    // from its creation until it is hit or stopped), so passing over them
    // would change nothing; the order among the rest is the list's.
    while (m_nMoveScanFrom < m_listBoxItem.size() &&
           !(m_listBoxItem[m_nMoveScanFrom] && m_listBoxItem[m_nMoveScanFrom]->IsMove()))
        ++m_nMoveScanFrom;
    for (size_t i = m_nMoveScanFrom; i < m_listBoxItem.size(); ++i)
        if (BoxItem* box = m_listBoxItem[i].get())
            box->processFiexdUpdate(fDeltaTime);
}

void InGameMgr::processBonusObjMoveUp() {
    if (!m_bIsBonusObjMoveUp)
        return;
    for (engine::Transform* t : {m_trnReward50_Move.get(), m_trnBestScore_Move.get()}) {
        engine::Vector3 p = t->localPosition();
        p.y += kBonusObjRise;
        t->SetLocalPosition(p);
    }
}

void InGameMgr::OnPressed() {
    if (GLOBAL::eInGameState != ED::InGameState::Play)
        return;
    engine::EventSystem* events = engine::EventSystem::current();
    if (events && events->IsPointerOverGameObject(0))
        return;
    setPlay_Jump();
}

bool InGameMgr::IsHeld() const {
    if (GLOBAL::bIsPause || m_bIsResumeCount)
        return true;
    // A replay stands still in the frames the run stood still in: how the
    // fixed steps fall into the frames after a hold depends on its length.
    if (m_pReplay) {
        const int64_t frame = engine::Time::frameCount() - m_nRunStartFrame;
        for (const RunRecord::Hold& h : m_pReplay->holds)
            if (frame > h.afterFrame && frame <= h.afterFrame + h.frames)
                return true;
    }
    return false;
}

void InGameMgr::setPause(bool bIsPause) {
    StopRoutine(m_coResume);
    m_bIsResumeCount = false;
    m_scrUI->setResumeCount(0);
    // A run in play does not go on the instant the cover goes: a box that was
    // close would hit before the finger is back. The count runs with the
    // pause flag already off, so the back key (which flips it) pauses again.
    if (!bIsPause && GLOBAL::bIsPause && GLOBAL::eInGameState == ED::InGameState::Play) {
        GLOBAL::bIsPause = false;
        m_bIsResumeCount = true;
        m_scrUI->setEnable_PauseRelease(false);
        m_coResume = StartRoutine(coResumeCount());
        noteHoldChange();
        return;
    }
    GLOBAL::bIsPause = bIsPause;
    m_scrUI->setEnable_PauseRelease(bIsPause);
    if (m_scrUnit)
        m_scrUnit->setPause_Anim(bIsPause);
    noteHoldChange();
}

engine::Routine InGameMgr::coResumeCount() {
    // In real time: the count is for the player, whatever the game's clock does.
    for (int n = kResumeCountFrom; n >= 1; --n) {
        m_scrUI->setResumeCount(n);
        co_await engine::RealSeconds(kResumeCountStep);
    }
    m_scrUI->setResumeCount(0);
    m_bIsResumeCount = false;
    m_coResume = {};
    noteHoldChange();
    if (m_scrUnit)
        m_scrUnit->setPause_Anim(false);
}

void InGameMgr::OnApplicationPause(bool bIsPaused) {
    if (!bIsPaused || GLOBAL::bIsPause || GLOBAL::eFlowState != ED::FlowState::InGame)
        return;
    // A run under way, or counting in to its start; a run waiting for its
    // start button has nothing to hold.
    if (GLOBAL::eInGameState == ED::InGameState::Play ||
        (GLOBAL::eInGameState == ED::InGameState::Ready && m_scrReadyTimer.IsPlaying()))
        setPause(true);
}

void InGameMgr::setGameFinish() {
    SoundMgr::Instance()->setStop_FX(ED::SoundType::Main_Unit_Fall, 0.6f);
    setUp_Leaderboard();
    setUp_Rank();
    setRecordFinish();
    if (m_cbInGameFinish) {
        // Ours to call once; the callback may start the next run and set another.
        auto cb = std::move(m_cbInGameFinish);
        m_cbInGameFinish = nullptr;
        cb();
    }
    if (GLOBAL::eStartType == ED::StartType::InGame) {
        setReady();
        return;
    }
    m_scrSceneMoveEff->setPlay(SceneMoveEffect::PlayType::Play,
                               engine::Bind(this, &InGameMgr::cbSceneMoveEff_Finish));
}

void InGameMgr::cbSceneMoveEff_Finish() {
    SceneMoveEffect* eff = m_scrSceneMoveEff.get();
    switch (eff->PLAY_TYPE()) {
        case SceneMoveEffect::PlayType::Play:
            GLOBAL::bIsSceneMove = true;
            GameFlow::Get().setFlow(ED::FlowState::Main, nullptr);
            break;
        case SceneMoveEffect::PlayType::Rewind:
            GLOBAL::bIsSceneMove = false;
            eff->setUp();
            break;
        default:
            break;
    }
}

void InGameMgr::setUp_Leaderboard() {
    Account* account = Account::Instance();
    SocialController* social = SocialController::Instance();
    if (account->m_nInGameCount >= 3 && account->m_nAchievment_3Play == 0) {
        account->setAchievment_3Play_Save();
        social->SetAchievement(social->av_3_gameplay);
    } else if (account->m_nInGameCount >= 100 && account->m_nAchievment_100Play == 0) {
        account->setAchievment_100Play_Save();
        social->SetAchievement(social->av_100_gameplay);
    }
    if (account->m_nAccuScore >= 10000 && account->m_nAchievment_10000AccuScore == 0) {
        account->setAchievment_10000AccuScore_Save();
        social->SetAchievement(social->av_10000_points);
    }
    if (m_nCurScore >= 1000 && account->m_nAchievment_1000Score == 0) {
        account->setAchievment_1000Score_Save();
        social->SetAchievement(social->av_best_1000_points);
    }
}

void InGameMgr::setUp_Rank() {
    SocialController* social = SocialController::Instance();
    social->SetLeaderboard(social->lb_best_score, m_nCurScore);
}

void InGameMgr::flipForcePerfectAuto() {
    if (m_pReplay)
        return;
    m_bIsTestForcePerfectAuto = !m_bIsTestForcePerfectAuto;
}

bool InGameMgr::setPlay_Auto(engine::Delegate<void()> cbFinish) {
    // A replay is steered by its record alone: the display's buttons cannot take it over.
    if (m_pReplay)
        return false;
    const bool bWasOn = m_bIsAuto;
    m_bIsAuto = !m_bIsAuto;
    if (bWasOn)
        return false;
    // The automatic player may take over a run under way, but it cannot play
    // one that has no hero.
    if (!m_scrUnit) {
        m_bIsAuto = false;
        setPlay(std::move(cbFinish));
        return false;
    }
    setPlay(std::move(cbFinish));
    StopRoutine(m_coAuto);
    m_coAuto = StartRoutine(coAutoPlay());
    return true;
}

engine::Routine InGameMgr::coAutoPlay() {
    int nRemembered = 0;
    while (m_bIsAuto) {
        if (IsHeld()) {
            // Held with the rest of the run; a jump now would only freeze.
        } else if (GLOBAL::eInGameState == ED::InGameState::Play) {
            BoxItem* first = nullptr;
            for (size_t i = m_nMoveScanFrom; i < m_listBoxItem.size() && !first; ++i)
                if (m_listBoxItem[i] && m_listBoxItem[i]->IsMove())
                    first = m_listBoxItem[i].get();
            if (first && first->m_nIndex != nRemembered && m_scrUnit &&
                std::fabs(first->transform()->localPosition().x -
                          m_scrUnit->transform()->localPosition().x) <= kAutoJumpReach) {
                nRemembered = first->m_nIndex;
                setPlay_Jump();
            }
        } else {
            nRemembered = 0;
        }
        co_await engine::NextFrame();
    }
    m_coAuto = {};
}

void InGameMgr::setVibrate(int nMilliseconds) const {
    if (Account::Instance()->IsVibes() && engine::Device::IsSet())
        engine::Device::Get().Vibrate(nMilliseconds);
}

void InGameMgr::processCreateBoxItem(float fDeltaTime) {
    if (GLOBAL::eInGameState != ED::InGameState::Play)
        return;
    if (m_bIsBoxRespawn) {
        // Every draw of a box comes from the state noted here, so effects
        // drawing in between (as many as the frames allow) change no box.
        if (m_pReplay && m_nReplaySpawn < m_pReplay->spawns.size())
            engine::Random::SetState(m_pReplay->spawns[m_nReplaySpawn++]);
        m_record.spawns.push_back(engine::Random::GetState());
        const int idx = static_cast<int>(m_listBoxItem.size()) + 1;
        const auto dir = static_cast<ED::DirectionType>(engine::Random::Range(0, 2));
        const float x = m_v3BoxItemCreatePoint.x;
        const float startX = dir == ED::DirectionType::Left ? x : -x;

        engine::GameObject* go = engine::Instantiate(m_goBoxItemBase.get(), m_trnBoxItemRoot.get());
        go->transform()->SetLocalPosition(
            {startX, m_v3BoxItemCreatePoint.y * static_cast<float>(idx), m_v3BoxItemCreatePoint.z});
        go->SetName(fmt::format("BoxItem_{}", idx));
        go->SetTag(std::string(EnumName(ED::TagType::BoxItem_Add)));
        go->SetActive(true);
        BoxItem* box = go->GetComponent<BoxItem>();
        m_listBoxItem.emplace_back(box);
        if (box) {
            const float stopX = m_bIsFever ? m_fFeverBoxPosX : -startX;
            box->setPlayMove(dir, idx, stopX, idx == m_nPieceIndex);
        }
        BoxPattern* pattern = BoxPattern::Instance();
        pattern->AddCount();
        pattern->SetPattern(GetGrade(), m_nPerfectCount);
        m_fBoxCreateCurTime = pattern->GetBoxRespwanTime(GetGrade());
        m_bIsBoxRespawn = false;
    }
    m_fBoxCreateCurTime -= fDeltaTime;
    if (m_fBoxCreateCurTime < 0.f)
        m_bIsBoxRespawn = true;
}
