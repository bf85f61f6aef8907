// The run as a record: noted while it is played, kept when it ends, and
// played back from a record with the same fixed steps whatever the frames.
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/base/GLOBAL.h"
#include "game/play/ActorUnit.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameMgr.h"
#include "game/profile/Account.h"

void InGameMgr::setReplay(const RunRecord* record) {
    m_pReplay = record;
    m_nReplayEvent = 0;
    m_nReplaySpawn = 0;
    m_nReplayAnswer = 0;
}

void InGameMgr::setRecordStart() {
    // The set-up draws the run's piece box: the state it draws from is the
    // run's, so a replay puts it back first.
    if (m_pReplay) {
        setReplayAccount();
        engine::Random::SetState(m_pReplay->random);
        BoxPattern* pattern = BoxPattern::Instance();
        const RunRecord::PatternState& p = m_pReplay->pattern;
        if (p.selected >= 0)
            pattern->setPattern(static_cast<ED::BoxPattern>(p.selected));
        else
            pattern->selectData.reset();
        pattern->prevPattern = p.previous;
        pattern->boxPatternCount = p.count;
        m_nReplayEvent = 0;
        m_nReplaySpawn = 0;
        m_nReplayAnswer = 0;
    }
    const Account* account = Account::Instance();
    m_record = RunRecord{};
    m_record.version = engine::Runtime::config().identity.version;
    m_record.run = account->m_nInGameCount + 1;
    m_record.seed = engine::Random::seed();
    m_record.random = engine::Random::GetState();
    RunRecord::AccountState& a = m_record.account;
    const cItemData* unit = Account::Instance()->getCurSelectItem(ED::ItemType::Unit);
    a.unit = unit ? unit->m_nUniqueIndex : 0;
    a.gold = account->m_nGold;
    a.bestScore = account->m_nBestScore;
    a.accuScore = account->m_nAccuScore;
    a.inGameCount = account->m_nInGameCount;
    a.pieceInGameCount = account->m_nPieceInGameCount;
    a.pCoinAddRatio = account->m_nPCoin_AddRatio;
    a.pCoin = account->m_nPCoin;
    const BoxPattern* pattern = BoxPattern::Instance();
    m_record.pattern.selected = pattern->selectData ? static_cast<int32_t>(pattern->selectData->pattern) : -1;
    m_record.pattern.previous = pattern->prevPattern;
    m_record.pattern.count = pattern->boxPatternCount;
    m_nRunStep = 0;
    m_nHeldAfterFrame = -1;
    m_bNotedPerfect = false;
    m_bIsContinueAwaited = false;
}

void InGameMgr::setReplayAccount() {
    const RunRecord::AccountState& a = m_pReplay->account;
    Account* account = Account::Instance();
    // Into memory only: a replay's run writes its own results as it goes.
    account->m_nGold = a.gold;
    account->m_nBestScore = a.bestScore;
    account->m_nAccuScore = a.accuScore;
    account->m_nInGameCount = a.inGameCount;
    account->m_nPieceInGameCount = a.pieceInGameCount;
    account->m_nPCoin_AddRatio = a.pCoinAddRatio;
    account->m_nPCoin = a.pCoin;

    // The worn unit decides the hero's shape; wear the record's, if it is not on.
    cItemData* worn = account->getCurSelectItem(ED::ItemType::Unit);
    if ((worn && worn->m_nUniqueIndex == a.unit) || !account->m_dicItemData)
        return;
    std::vector<cItemData>* units = account->m_dicItemData->Find(ED::ItemType::Unit);
    cItemData* wanted = nullptr;
    for (cItemData& item : units ? *units : std::vector<cItemData>{})
        if (item.m_nUniqueIndex == a.unit)
            wanted = &item;
    if (!wanted) {
        engine::Debug::LogWarning("InGameMgr: the replayed run's unit {} is not in the inventory", a.unit);
        return;
    }
    if (worn)
        worn->m_nIsSelect = 0;
    wanted->m_nIsSelect = 1;
    if (m_scrUnit)
        engine::Object::Destroy(m_scrUnit->gameObject());
    m_scrUnit = nullptr;
    setLoad_Unit();
}

void InGameMgr::noteRunEvent(RunRecord::Kind eKind) {
    m_record.events.push_back({m_nRunStep, eKind});
}

void InGameMgr::noteHoldChange() {
    const int64_t frame = engine::Time::frameCount() - m_nRunStartFrame;
    const bool bIsHeld = GLOBAL::bIsPause || m_bIsResumeCount;
    if (bIsHeld && m_nHeldAfterFrame < 0) {
        // Only a run that is moving can be held back: a pause during the
        // fall or before the start changes no frame of it.
        const bool bIsMoving =
            GLOBAL::eInGameState == ED::InGameState::Play ||
            (GLOBAL::eInGameState == ED::InGameState::Ready && m_scrReadyTimer.IsPlaying());
        if (bIsMoving && !m_pReplay)
            m_nHeldAfterFrame = frame;
    } else if (!bIsHeld && m_nHeldAfterFrame >= 0) {
        if (frame > m_nHeldAfterFrame)
            m_record.holds.push_back({m_nHeldAfterFrame, frame - m_nHeldAfterFrame});
        m_nHeldAfterFrame = -1;
    }
}

void InGameMgr::setRecordFinish() {
    // A hold still open when the run ends lasted up to here.
    if (m_nHeldAfterFrame >= 0) {
        const int64_t frame = engine::Time::frameCount() - m_nRunStartFrame;
        if (frame > m_nHeldAfterFrame)
            m_record.holds.push_back({m_nHeldAfterFrame, frame - m_nHeldAfterFrame});
        m_nHeldAfterFrame = -1;
    }
    m_record.stats = m_stats;
    m_record.steps = m_nRunStep;
    m_record.frames = engine::Time::frameCount() - m_nRunStartFrame;
    // A person's run is kept; the automatic player's only when asked
    // (autoplay's --record), a replay never.
    if (m_bIsAuto || m_pReplay)
        return;
    RunRecordStore::Keep(engine::Runtime::config().dataDir, m_record);
}

void InGameMgr::processReplayEvents(bool bInsideStep) {
    if (!m_pReplay) {
        // The switch matters only inside a step: noted when a step sees it changed.
        if (m_bIsTestForcePerfectAuto != m_bNotedPerfect) {
            m_bNotedPerfect = m_bIsTestForcePerfectAuto;
            m_record.events.push_back(
                {m_nRunStep - 1, m_bNotedPerfect ? RunRecord::Kind::PerfectOn : RunRecord::Kind::PerfectOff});
        }
        return;
    }
    const std::vector<RunRecord::Event>& events = m_pReplay->events;
    while (m_nReplayEvent < events.size()) {
        const RunRecord::Event& e = events[m_nReplayEvent];
        const bool bIsPlay = e.kind == RunRecord::Kind::PlayBegins;
        // Events between steps were noted with the steps done so far; the
        // countdown's end with the step it ended in.
        if (bInsideStep ? !bIsPlay || e.step > m_nRunStep : bIsPlay || e.step > m_nRunStep - 1)
            return;
        ++m_nReplayEvent;
        switch (e.kind) {
            case RunRecord::Kind::Jump:
                setPlay_Jump();
                break;
            case RunRecord::Kind::Bounce:
                setPlay_Bounce();
                break;
            case RunRecord::Kind::PlayBegins:
                m_scrReadyTimer.Initialize();
                cbReadyTimerFinish();
                break;
            case RunRecord::Kind::ContinueTaken:
            case RunRecord::Kind::ContinueDeclined:
                ++m_nReplayAnswer;
                cbContinueResult(e.kind == RunRecord::Kind::ContinueTaken);
                break;
            case RunRecord::Kind::PerfectOn:
            case RunRecord::Kind::PerfectOff:
                m_bIsTestForcePerfectAuto = e.kind == RunRecord::Kind::PerfectOn;
                break;
        }
    }
}

void InGameMgr::processReplayAnswer() {
    // The offer was answered between frames: at the end of the frame that
    // has done the steps the answer came after, as the offer itself would.
    if (!m_pReplay || m_nReplayEvent >= m_pReplay->events.size())
        return;
    const RunRecord::Event& e = m_pReplay->events[m_nReplayEvent];
    if ((e.kind != RunRecord::Kind::ContinueTaken && e.kind != RunRecord::Kind::ContinueDeclined) ||
        e.step > m_nRunStep)
        return;
    // Several frames can end on the same step count: the one the answer came in decides.
    if (m_nReplayAnswer < m_pReplay->answerFrames.size() &&
        engine::Time::frameCount() - m_nOfferFrame < m_pReplay->answerFrames[m_nReplayAnswer])
        return;
    ++m_nReplayEvent;
    ++m_nReplayAnswer;
    cbContinueResult(e.kind == RunRecord::Kind::ContinueTaken);
}
