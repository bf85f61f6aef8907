// The rules of play: what a tap does, how a landing is told from a crash,
// what a landing is worth, how a run fails and ends, and the one continue.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/ActorUnit.h"
#include "game/play/BackgroundController.h"
#include "game/play/BoxItem.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"
#include "game/play/LandingValue.h"
#include "game/play/Popup_Continue.h"
#include "game/play/RewardObjectController.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/BestScore.h"
#include "game/toolkit/Effect.h"
#include "game/toolkit/SoundMgr.h"

namespace {

using Ani = UnitAnimation::UnitAni;
using EffectType = BEGIEffectManager::EffectType;

// Unit callbacks, effects and routines can arrive after the run has left play, so the steps below
// that would move the run on ask this first and drop out quietly when it is false.
bool InPlay() {
    return GLOBAL::eInGameState == ED::InGameState::Play;
}

// Null when there is no pool or it hands out no effect. Callers test the result, so a missing
// effect costs only the visual and the rules go on.
Effect* PoolEffect(EffectType type) {
    BEGIEffectManager* pool = BEGIEffectManager::Instance();
    return pool ? pool->GetEffect(type) : nullptr;
}

void PlayFX(ED::SoundType type, float volume = 1.f, bool loop = false) {
    SoundMgr::Instance()->setPlay_FX(type, volume, loop);
}

}  // namespace

// Starts the main jump from rest or from the bounce after a landing. m_bIsJumpPlay stays true from
// here until setPlay_Bounce, so a tap in the air, or in the short wait between touching down and
// bouncing, is dropped.
void InGameMgr::setPlay_Jump() {
    // During the count after a pause the cover is gone but the run still holds.
    if (!InPlay() || m_bIsJumpPlay || IsHeld())
        return;
    // A tap during the bounce cuts it short. The character is put back on its floor first, since
    // the main jump would otherwise start from wherever the bounce had carried it.
    if (m_bIsJump2Play) {
        StopRoutine(m_coJumpFinish);
        if (m_scrUnit)
            m_scrUnit->setStop_Jump(false);
        setCurFloorPos();
    }
    // Noted after the guards, so the record holds the taps that started a jump and not those that
    // were ignored.
    noteRunEvent(RunRecord::Kind::Jump);
    m_bIsJumpPlay = true;
    m_bIsJump2Play = false;
    m_fUnitParabolaSpd = 1.2f;
    if (m_scrUnit) {
        m_scrUnit->setPlay_Anim(Ani::jump_normal);
        m_scrUnit->setPlay_Jump(m_fJumpHeight, engine::Bind(this, &InGameMgr::cbJumpFinish),
                                engine::Bind(this, &InGameMgr::cbJumpDown));
    }
    PlayFX(ED::SoundType::Jump_Normal_Start);
}

// The main jump hands this to the unit for its way down. The bounce passes null in its place and
// so gets no change to the falling animation.
void InGameMgr::cbJumpDown() {
    if (InPlay() && m_scrUnit)
        m_scrUnit->setPlay_Anim(Ani::jump_normal_down);
}

// Both the main jump and the bounce end here, and the two flags tell them apart. The main jump
// plays the landing feedback and arranges the bounce; the bounce returns the character to idle,
// which closes the cycle until the next tap.
void InGameMgr::cbJumpFinish() {
    if (!InPlay())
        return;
    setCurFloorPos();
    if (m_bIsJumpPlay) {
        setVibrate(kLandingVibration);
        StopRoutine(m_coJumpFinish);
        // Two frames are a different number of fixed steps at each frame
        // rate: a replay bounces at the step its record says.
        if (!m_pReplay)
            m_coJumpFinish = StartRoutine(coJumpFinish());
        if (m_scrUnit) {
            m_scrUnit->setEnable_Shadow(true);
            m_scrUnit->setPlay_Anim(Ani::jump_normal_landing);
        }
        // Floors count from 1, so while m_nCurLandingBoxIndex is still 0 the jump came back to the
        // ground: there is no box, and the landing effect and sound are left out.
        if (BoxItem* box = getBoxItem(m_nCurLandingBoxIndex)) {
            const ED::ObjectColor color = BoxItem::ColorOf(box->SKIN_TYPE());
            if (Effect* e = PoolEffect(EffectType::EFFECT_JUMPFINISH))
                e->SetEffect(color,
                             m_scrUnit ? m_scrUnit->transform()->position() : box->transform()->position());
            if (BoxItem::IsPuzzleSkin(box->SKIN_TYPE())) {
                if (Effect* e = PoolEffect(EffectType::EFFECT_PIECEOBJECT))
                    e->SetEffect(color, box->transform()->position());
                PlayFX(ED::SoundType::Jump_GiftBox_Finish);
            } else {
                PlayFX(ED::SoundType::Jump_Finish);
            }
        }
    } else if (m_bIsJump2Play) {
        if (m_scrUnit)
            m_scrUnit->setPlay_Anim(Ani::idle_normal);
    }
}

engine::Routine InGameMgr::coJumpFinish() {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    setPlay_Bounce();
    m_coJumpFinish = {};
}

// Called by coJumpFinish in live play. The flags swap here, from main jump to bounce, which opens
// the way for the next tap and makes cbJumpFinish take its idle branch when the bounce ends.
void InGameMgr::setPlay_Bounce() {
    if (!InPlay())
        return;
    noteRunEvent(RunRecord::Kind::Bounce);
    if (m_scrUnit)
        m_scrUnit->setPlay_Jump(m_fJump2Height, engine::Bind(this, &InGameMgr::cbJumpFinish), nullptr);
    m_bIsJumpPlay = false;
    m_bIsJump2Play = true;
}

// The height is the floor number times the height of one box: floor 0 is the ground, floor 3 is
// three box heights up. Setting it outright also removes whatever error the jump arc left behind.
void InGameMgr::setCurFloorPos() {
    if (m_scrUnit)
        m_scrUnit->transform()->SetLocalPosition(
            {0.f, m_v3BoxItemCreatePoint.y * static_cast<float>(m_nCurLandingBoxIndex), 0.f});
}

// Turns the overlaps around the character into one result: a landing, a crash or nothing. A top
// met while coming down wins over any side hit, whatever order the hits come in; without one, the
// last side found decides the crash.
void InGameMgr::processColliderCheck() {
    if (!InPlay() || !m_scrUnit)
        return;
    const engine::Vector3 pos = m_scrUnit->getBoxColPos();
    const auto hits = engine::Physics2D::OverlapBoxAll({pos.x, pos.y}, m_scrUnit->getBoxColSize(), 0.f);

    // A box is landed on from above: the character comes down on its top at
    // the end of the main jump. Meeting the top on the way up (a tap at the
    // last moment) or in the little bounce after a landing (a tap far too
    // early) is meeting the box's side, or else each box would have landing
    // moments apart from its real window, and a player could not learn it.
    const bool bIsComingDown = m_bIsJumpPlay && m_scrUnit->IsDescending();
    BoxItem* box = nullptr;
    bool bIsSuccess = false;
    int nFailDir = 0;
    for (engine::Collider2D* hit : hits) {
        if (!hit)
            continue;
        engine::GameObject* go = hit->gameObject();
        const std::string& tag = go->tag();
        if (tag == EnumName(ED::TagType::BoxItem_Add)) {
            if (!bIsComingDown)
                continue;
            if (BoxItem* top = go->GetComponent<BoxItem>()) {
                box = top;
                // Set before setLandingSuccess runs, which uses it to find the box below and to
                // value the landing. A crash leaves it alone, so it still names the last floor
                // landed on, and a continue resumes from there.
                m_nCurLandingBoxIndex = top->m_nIndex;
                bIsSuccess = true;
                break;
            }
            continue;
        }
        const bool bIsRight = tag == EnumName(ED::TagType::BoxItem_Side_R);
        if (!bIsRight && tag != EnumName(ED::TagType::BoxItem_Side_L))
            continue;  // the character itself, the template, spent boxes
        // The side colliders are children of the box, so the BoxItem is looked up on the parent,
        // while the top collider sits on the box object itself.
        engine::Transform* parent = go->transform()->parent();
        if (BoxItem* side = parent ? parent->gameObject()->GetComponent<BoxItem>() : nullptr) {
            box = side;
            nFailDir = bIsRight ? 1 : 0;
        }
    }
    if (!box)
        return;
    if (bIsSuccess)
        setLandingSuccess(box);
    else
        setLandingFail(box, nFailDir);
}

// Works in two ways, chosen by the game state. In play it ends the jump and leaves the other boxes
// moving; out of play it also cancels the pending bounce and stops every box still moving.
// setLandingFail therefore has to change the state before it calls this.
void InGameMgr::setJumpAndBoxMoveStop(BoxItem* scrBox) {
    if (InPlay()) {
        if (m_scrUnit)
            m_scrUnit->setStop_Jump(true);
    } else {
        StopRoutine(m_coJumpFinish);
        if (m_scrUnit)
            m_scrUnit->setStop_Jump(false);
        for (size_t i = m_nMoveScanFrom; i < m_listBoxItem.size(); ++i)
            if (BoxItem* b = m_listBoxItem[i].get(); b && b->IsMove())
                b->setStopMove();
    }
    if (scrBox)
        scrBox->setColStopMove();
}

// Takes a floor number, which is also the list position just past that floor's box. Zero or a
// negative number clears nothing, and a number beyond the list is cut to its size.
void InGameMgr::clearPerfectChain(int nUpToIndex) {
    const size_t end = std::min(static_cast<size_t>(std::max(nUpToIndex, 0)), m_listBoxItem.size());
    for (size_t i = m_nPerfectScanFrom; i < end; ++i)
        if (BoxItem* b = m_listBoxItem[i].get())
            b->setPerfect(false);
    // The landed box stays inside the next scan, because a perfect landing on the floor above
    // flags it again. A normal landing on floor 5 clears up to position 4 and leaves the start at
    // 4, not 5. The start never moves back here.
    m_nPerfectScanFrom = std::max(m_nPerfectScanFrom, end > 0 ? end - 1 : 0);
}

// Applies one landing in a fixed order: stop the box, value the landing, update chain and gauge,
// switch fever, add the score, pay rewards and credit the gold. Later steps use what earlier ones
// wrote, so moving one can change what a landing is worth.
void InGameMgr::setLandingSuccess(BoxItem* scrItem) {
    setJumpAndBoxMoveStop(scrItem);
    m_scrBG->SetMoveBackground(m_scrBG->_bgIndex <= kBgNearLast ? kBgClimbNear : kBgClimbFar,
                               kBgClimbSeconds);
    FrontCam()->setPlay_MoveCam(m_v3BoxItemCreatePoint.y, true);

    // The first floor has no box beneath it and is measured against the centre, x = 0.
    BoxItem* below = m_nCurLandingBoxIndex >= 2 ? getBoxItem(m_nCurLandingBoxIndex - 1) : nullptr;
    const float prevX = below ? below->transform()->position().x : 0.f;
    const float boxX = scrItem->transform()->position().x;
    scrItem->setChangeAnim(BoxItem::AnimType::landing_perfect, false);

    // Takes the fever state and counters as they were before this landing. The landing that fills
    // the gauge is thus still valued as an ordinary one, and fever counts from the next.
    const LandingValue value = ValueOfLanding(m_nCurLandingBoxIndex, boxX - prevX, m_bIsTestForcePerfectAuto,
                                              m_bIsFever, m_nPerfectCount, m_nFeverGage);
    m_bIsPerfect = value.bIsPerfect;
    int nGold = value.nGold;
    if (!value.bIsPerfect) {
        clearPerfectChain(m_nCurLandingBoxIndex);
        m_nFeverGage = value.nFeverGageAfter;
        m_nPerfectCount = value.nPerfectCountAfter;
        // A normal landing ends fever at once, however many perfect landings it had left.
        setStop_FeverTime();
        // Far from the centre, the perfect animation started above is replaced by a leaning one.
        // The test uses the box's own x, not its offset from the box below.
        if (boxX <= -kEdgeLandingX)
            scrItem->setChangeAnim(BoxItem::AnimType::landing_right, false);
        else if (boxX >= kEdgeLandingX)
            scrItem->setChangeAnim(BoxItem::AnimType::landing_left, false);
        m_stats.currentChain = 0;
    } else {
        // The box below is flagged too, so the first perfect landing after a normal one already
        // lights up a pair.
        scrItem->setPerfect(true);
        if (BoxItem* under = getBoxItem(scrItem->m_nIndex - 1))
            under->setPerfect(true);
        const engine::Vector3 p = scrItem->transform()->position();
        // Lines the box up exactly with the one below. The next landing is measured from this x,
        // so small offsets do not add up along a chain. It comes after the valuation, which needs
        // the x where the box really stopped.
        scrItem->transform()->SetPosition({prevX, p.y, p.z});

        // The chain lights up from the top down, a beat apart, at most eight boxes.
        int nShown = 0;
        const int top = m_nCurLandingBoxIndex - 1;
        const int lowest = static_cast<int>(m_nPerfectScanFrom);
        // List positions are one less than floor numbers. Landing on floor 10 starts at position 9
        // with no delay, position 8 follows after 0.06 s, and an eighth box in an unbroken chain
        // after 0.42 s. The landed box alone gets true as its second argument.
        for (int i = top; i >= lowest && nShown < kMaxPerfectEff; --i) {
            BoxItem* b = m_listBoxItem[static_cast<size_t>(i)].get();
            if (!b || !b->IsPerfect())
                continue;
            b->setPlay_PerfectEff(kPerfectEffDelay * static_cast<float>(top - i), i == top);
            ++nShown;
        }
        if (Effect* e = PoolEffect(EffectType::EFFECT_GET_COIN)) {
            e->SetEffect(m_scrUnit ? m_scrUnit->transform()->position() : p,
                         engine::Bind(this, &InGameMgr::setGold_Increase));
        }
        if (value.sound)
            PlayFX(*value.sound);
        // Tested before fever can start further down, so the landing that sets fever off is not
        // counted among its eight.
        if (m_bIsFever)
            ++m_nFeverCount;
        m_nFeverGage = value.nFeverGageAfter;
        m_nPerfectCount = value.nPerfectCountAfter;
        ++m_stats.perfects;
        m_stats.longestChain = std::max(m_stats.longestChain, ++m_stats.currentChain);
    }

    // A gauge of 76 gives 1 * 0.005 = 0.005 and one of 99 gives 24 * 0.005 = 0.12. At 100 this
    // call is followed at once by the full background from setPlay_FeverTime.
    if (m_nFeverGage >= kFeverShowGage && !m_bIsFever)
        m_scrBG->SetFeverBG(static_cast<float>(m_nFeverGage - (kFeverShowGage - 1)) * kFeverShowStep, true,
                            1.0f);
    // Gauge and perfect count start again from zero as fever begins. The position is read after
    // the box was lined up, so getFeverPosX returns the corrected x.
    if (m_nFeverGage >= kFeverGage && !m_bIsFever) {
        m_fFeverBoxPosX = scrItem->transform()->localPosition().x;
        m_nFeverGage = 0;
        m_nPerfectCount = 0;
        setPlay_FeverTime();
        ++m_stats.fevers;
    } else if (m_bIsFever && m_nFeverCount == kFeverPerfectCount) {
        m_nFeverGage = 0;
        setStop_FeverTime();
    }

    m_nCurScore += value.nPoints;
    m_scrUI->setScore(m_nCurScore);
    m_scrUI->setAddScore(value.nBonus);

    // Pays a tenth of the mark reached and sets the next mark 50 higher: 5 gold at 50, 10 at 100.
    // The payout joins nGold, so the account is credited once for the whole landing.
    if (m_nCurScore >= m_nReward50_Value) {
        const int nPayout = static_cast<int>(static_cast<float>(m_nReward50_Value) * 0.1f);
        nGold += nPayout;
        m_scrUI->set50Reward(nPayout);
        engine::Debug::Log("{}점 골드 보상 : {}", m_nReward50_Value, nPayout);
        m_nReward50_Value += kRewardStep;
        setPlay_Reward50(0);
        ++m_stats.rewardPayouts;
    }
    {
        const int v = m_nReward50_Value;
        // Brings the marker closer over the last six points. With the mark at 50, a score of 44
        // passes 6 and a score of 49 passes 1; reaching the mark passes 0 above.
        if (m_nCurScore >= v - kMarkerLeadPoints && v - m_nCurScore >= 1)
            setPlay_Reward50(v - m_nCurScore);
    }

    Account* account = Account::Instance();
    const int best = account->m_nBestScore;
    // With no earlier best score there is nothing to beat, so no marker moves. With a best of 30,
    // scores 24 to 29 pull the marker down, 30 only ties and does nothing, and 31 sets it off,
    // once per run through m_bIsBestScoreRenewal.
    if (best >= 1) {
        if (m_nCurScore > best && !m_bIsBestScoreRenewal) {
            m_bIsBestScoreRenewal = true;
            setPlay_BestScore(0);
        }
        if (!m_bIsBestScoreRenewal && m_nCurScore >= best - kMarkerLeadPoints && best - m_nCurScore >= 1)
            setPlay_BestScore(best - m_nCurScore);
    }

    account->setAddGold(nGold);
    m_stats.goldCredited += nGold;
    if (scrItem->IsPiece()) {
        m_bIsGetPiece = true;
        m_scrUI->setEnable_GetPiece(true);
        account->setAddPCoin(1);
        account->setPieceInGameCountSave();
        account->setPCoinAddRatio_Init();
        m_stats.pieceCollected = true;
    }
    ++m_stats.floors;
    m_stats.score = m_nCurScore;
}

// Raises only the number on screen, one for each coin effect that calls back. The account gets its
// gold in setLandingSuccess, without waiting for the effect.
void InGameMgr::setGold_Increase() {
    m_scrUI->setGold(m_scrUI->getTextGold() + 1);
    m_scrUI->setAniPlay_CoinIcon();
}

void InGameMgr::setPlay_FeverTime() {
    m_bIsFever = true;
    m_nFeverCount = 0;
    m_scrBG->SetFeverBG(1.f, true, 1.f);
}

// Also called by normal landings and crashes outside fever; the background fades only if fever was
// really on. The gauge is left to the caller.
void InGameMgr::setStop_FeverTime() {
    if (m_bIsFever)
        m_scrBG->SetFeverBG(0.f, true, 2.f);
    m_bIsFever = false;
    m_nFeverCount = 0;
}

// The earlier fall is stopped first, so two routines never pull the same marker. The new one
// carries on from wherever the marker hangs.
void InGameMgr::setPlay_Reward50(int nValue) {
    StopRoutine(m_coReward50);
    m_coReward50 = StartRoutine(coMarkerFall(0, nValue));
}

void InGameMgr::setPlay_BestScore(int nValue) {
    StopRoutine(m_coBestScore);
    m_coBestScore = StartRoutine(coMarkerFall(1, nValue));
}

// Eases a marker down to the slot for nValue points left: 6 left is 2.5 units below its origin, 1
// left is 15, and 0 is 17.5, where the marker is also set off. Kind 0 is the reward object,
// otherwise the best score.
engine::Routine InGameMgr::coMarkerFall(int nKind, int nValue) {
    const engine::Ref<engine::Transform> mover = nKind == 0 ? m_trnReward50_Move : m_trnBestScore_Move;
    if (!mover)
        co_return;
    const float d = static_cast<float>(kMarkerSlots - nValue) * kMarkerSlotHeight;
    const float speed = 0.5f * std::fabs(mover->localPosition().y - d);
    while (true) {
        co_await engine::EndOfFrame();
        // Fetched again after each wait, since the marker may have gone in the meantime.
        engine::Transform* t = mover.get();
        if (!t)
            co_return;
        if (IsHeld())
            continue;
        engine::Vector3 p = t->localPosition();
        // Each frame covers a share of the distance left. The clamp keeps a long frame from
        // overshooting, and the test below snaps the last hundredth, which easing alone would take
        // very long to close.
        p.y = p.y + (-d - p.y) * std::clamp(engine::Time::deltaTime() * speed, 0.f, 1.f);
        if (p.y <= -d + 0.01f) {
            p.y = -d;
            t->SetLocalPosition(p);
            break;
        }
        t->SetLocalPosition(p);
    }
    if (nKind == 0) {
        m_coReward50 = {};
        if (nValue == 0)
            m_scrReward50->SetExplosion(engine::Bind(this, &InGameMgr::setInit_Reward50Obj));
    } else {
        m_coBestScore = {};
        if (nValue == 0)
            m_scrBestScore->BestScoreSuccess(engine::Bind(this, &InGameMgr::setInit_BestScoreObj));
    }
}

// A crash ends play at once, but the run is not over yet: the unit plays its fail animation,
// cbFallingCheck starts coFallingCheck, and that routine offers a continue or closes the run.
void InGameMgr::setLandingFail(BoxItem* scrItem, int nFailDir) {
    GLOBAL::eInGameState = ED::InGameState::Result;
    m_nFailDir = nFailDir;
    setVibrate(kFailVibration);
    PlayFX(ED::SoundType::Damage_Box);
    setJumpAndBoxMoveStop(scrItem);
    // Direction 0 is left and 1 is right, added to the left-hand entry. This needs the right-hand
    // entry to follow directly in the enum, here and for the unit's fail animation below.
    if (scrItem)
        scrItem->setChangeAnim(
            static_cast<BoxItem::AnimType>(static_cast<int>(BoxItem::AnimType::crash_left) + nFailDir),
            false);
    setStop_FeverTime();
    m_fUnitParabolaSpd = 1.5f;
    if (m_scrUnit) {
        const auto eAnim = static_cast<Ani>(static_cast<int>(Ani::fail_left) + nFailDir);
        m_scrUnit->setPlay_Anim(eAnim);
        m_scrUnit->setPlay_Fail(eAnim, engine::Bind(this, &InGameMgr::cbFallingCheck));
    }
}

void InGameMgr::cbFallingCheck() {
    StopRoutine(m_coFalling);
    m_coFalling = StartRoutine(coFallingCheck());
}

void InGameMgr::setPlay_ContinuePopup() {
    m_stats.continueOffered = true;
    // Start of the offer; cbContinueResult measures from here how many frames the answer took.
    m_nOfferFrame = engine::Time::frameCount();
    if (m_pReplay) {
        m_bIsContinueAwaited = true;
        return;
    }
    if (auto* popup = UIPopupMgr::Instance()->setShowPopup<Popup_Continue>(PopupType::Continue)) {
        popup->setPlay(engine::Bind(this, &InGameMgr::cbContinueResult));
    }
}

// Carries a failed run to its end: the continue offer, the account's totals, the piece offer, the
// one-second fall and then setGameFinish. A continue taken leaves early, before anything is
// booked.
engine::Routine InGameMgr::coFallingCheck() {
    SoundMgr::Instance()->setStop_FX(ED::SoundType::BGM_Play, 0.5f);
    UIPopupMgr* popups = UIPopupMgr::Instance();
    // Floor 11 is the first with an offer, and a run that was already continued gets no second
    // one.
    const bool bIsOffered = m_nCurLandingBoxIndex > kContinueMinFloor && !m_bIsContinued;
    if (!bIsOffered) {
        co_await engine::Seconds(0.5f);
    } else {
        setPlay_ContinuePopup();
        // Live, the open popup holds this loop; in a replay m_bIsContinueAwaited does, until
        // cbContinueResult clears it. If no popup came up, the loop ends at once and the run
        // closes as if declined.
        while (popups->IsEnable(PopupType::Continue) || m_bIsContinueAwaited) {
            co_await engine::EndOfFrame();
            processReplayAnswer();
        }
        // The offer may have raised a message (the video failed) on its way out.
        while (popups->IsEnable(PopupType::Msg))
            co_await engine::EndOfFrame();
    }
    // A continue taken goes on with the same run. The state alone can miss
    // it: the countdown after the video counts real time, so one long frame
    // can already have put the run back in play by now.
    if (GLOBAL::eInGameState == ED::InGameState::Ready || (bIsOffered && m_bIsContinued)) {
        m_coFalling = {};
        co_return;
    }

    // A continued run has returned above, so each run is counted once, with its final score. The
    // best score is written only here, which lets the landings compare with the best from before
    // the run.
    Account* account = Account::Instance();
    account->setInGameCount_Increase();
    account->setAddAccuScore(m_nCurScore);
    if (account->m_nBestScore < m_nCurScore)
        account->setBestScore(m_nCurScore);
    m_scrUI->setEnable_GetPiece(false);

    if (m_bIsGetPiece) {
        m_scrUI->setEnable_Pause(false);
        // The automatic player watches no videos and answers no popup: its run
        // ends without the piece-coin offer, which would otherwise wait for ever.
        // Nor does a replay: what the player answered is no part of the run.
        // It waits as long as the player's offer stood, frame for frame.
        const int64_t nOfferFrame = engine::Time::frameCount();
        if (m_pReplay) {
            while (engine::Time::frameCount() - nOfferFrame < m_pReplay->pieceOfferFrames)
                co_await engine::EndOfFrame();
        } else if (UIPopup* piece = m_bIsAuto ? nullptr : popups->setShowPopup(PopupType::PieceAds)) {
            // The piece popup belongs to the collection screens; it takes its
            // start by name, so the run needs nothing more of it.
            piece->gameObject()->SendMessage("setPlay");
            while (popups->IsEnable(PopupType::PieceAds))
                co_await engine::EndOfFrame();
            m_record.pieceOfferFrames = engine::Time::frameCount() - nOfferFrame;
        }
    } else if (m_nPieceIndex > 0) {
        account->setAddPCoinIncrease();
    }

    PlayFX(ED::SoundType::Main_Unit_Fall, 0.3f);
    if (m_scrUnit)
        m_scrUnit->setPlay_Anim(m_nFailDir == 0 ? Ani::fall_left : Ani::fall_right);
    // Both flags are up for exactly the second of the fall and must come down again before the run
    // is handed on.
    FrontCam()->m_bIsFallingEffect = true;
    m_bIsBonusObjMoveUp = true;

    co_await engine::Seconds(1.f);

    FrontCam()->m_bIsFallingEffect = false;
    m_bIsBonusObjMoveUp = false;
    m_coFalling = {};
    setGameFinish();
}

// Answers the offer while coFallingCheck is still waiting. That routine reads the state and
// m_bIsContinued to tell whether to stop or to finish the run, so both must be set by the time it
// wakes.
void InGameMgr::cbContinueResult(bool bIsResult) {
    m_bIsContinueAwaited = false;
    noteRunEvent(bIsResult ? RunRecord::Kind::ContinueTaken : RunRecord::Kind::ContinueDeclined);
    m_record.answerFrames.push_back(engine::Time::frameCount() - m_nOfferFrame);
    if (!bIsResult) {
        GLOBAL::eInGameState = ED::InGameState::Fail;
        return;
    }
    GLOBAL::eInGameState = ED::InGameState::Ready;
    setInit_Continue();
    m_bIsContinued = true;
    m_stats.continueTaken = true;
    if (m_scrUnit)
        m_scrUnit->setUp();
    setCurFloorPos();
    // Removes the boxes above the last floor landed on, from the top down. With floor 12 landed
    // and 13 boxes in the list, only position 12 goes, and the list length again equals the floor
    // number.
    for (size_t i = m_listBoxItem.size(); i > static_cast<size_t>(std::max(m_nCurLandingBoxIndex, 0)); --i) {
        if (BoxItem* b = m_listBoxItem[i - 1].get())
            engine::Object::Destroy(b->gameObject());
        m_listBoxItem.pop_back();
    }
    // The scan starts may point past the shortened list. Left there, the boxes created next at
    // those positions would be skipped.
    m_nMoveScanFrom = std::min(m_nMoveScanFrom, m_listBoxItem.size());
    m_nPerfectScanFrom = std::min(m_nPerfectScanFrom, m_listBoxItem.size());
    setVibrate(kLandingVibration);
    PlayFX(ED::SoundType::Game_Start);
    PlayFX(ED::SoundType::BGM_Play, 1.f, true);
    // The same run goes on: whoever started it still hears when it is over.
    setPlay(std::move(m_cbInGameFinish));
}
