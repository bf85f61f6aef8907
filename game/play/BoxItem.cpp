/*
 * Runs one box's slide from the side it enters on to the place where it stops, and dresses it with
 * skins and animations. setPlayMove arms the box, and until then processFiexdUpdate does nothing.
 * Each step moves the box by boxMoveSpeed, then either reports a failed landing to InGameMgr or
 * lets stopAt end the slide at its target. Collision handling can end it sooner through
 * setColStopMove, which also marks the box as hit.
 */
#include "game/play/BoxItem.h"

#include <array>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/base/GLOBAL.h"
#include "game/play/BoxPattern.h"
#include "game/play/InGameMgr.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/Effect.h"

namespace {

constexpr const char* kUntagged = "Untagged";

}  // namespace

std::string_view BoxItem::SkinName(SkinType eType) {
    // Indexed by the enum's value: SkinType starts at 1, so entry 0 belongs to no skin and only
    // keeps the others lined up.
    static constexpr std::array<std::string_view, 9> kNames = {
        "",         "cubelet1_normal", "cubelet1_puzzle", "cubelet2_normal", "cubelet2_puzzle",
        "cubelet3_normal", "cubelet3_puzzle", "cubelet4_normal", "cubelet4_puzzle"};
    const auto i = static_cast<size_t>(eType);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

ED::ObjectColor BoxItem::ColorOf(SkinType eType) {
    switch (eType) {
        case SkinType::cubelet1_normal:
        case SkinType::cubelet1_puzzle:
            return ED::ObjectColor::RED;
        case SkinType::cubelet2_normal:
        case SkinType::cubelet2_puzzle:
            return ED::ObjectColor::BLUE;
        case SkinType::cubelet3_normal:
        case SkinType::cubelet3_puzzle:
            return ED::ObjectColor::YELLOW;
        case SkinType::cubelet4_normal:
        case SkinType::cubelet4_puzzle:
            return ED::ObjectColor::PUPPLE;
        default:
            return ED::ObjectColor::None;
    }
}

std::string_view BoxItem::AnimName(AnimType eType) {
    static constexpr std::array<std::string_view, 6> kNames = {
        "idle", "landing_left", "landing_right", "landing_perfect", "crash_left", "crash_right"};
    const auto i = static_cast<size_t>(eType);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

void BoxItem::Awake() {
    // The template and a fresh copy must not catch the character before the
    // copy is sent on its way.
    setColliderEnable(false);
}

void BoxItem::setPlayMove(ED::DirectionType nDir, int nIndex, float fLastPosX, bool bisPiece) {
    m_bIsMove = true;
    m_bIsCol = false;
    m_eMoveDir = nDir;
    m_bIsPerfect = false;
    m_bIsPiece = bisPiece;
    m_nIndex = nIndex;
    m_fLastPosX = fLastPosX;
    // Each box is drawn over the ones it stands on.
    if (m_animBox)
        m_animBox->SetSortingOrder(nIndex + 1);
    // The upper end is left out, so colour runs from 1 to 4. Colour 3 gives skin 5
    // (cubelet3_normal) for a plain box and 6 (cubelet3_puzzle) for one with a piece.
    const int colour = engine::Random::Range(1, 5);
    setChangeSkin(static_cast<SkinType>(bisPiece ? colour * 2 : colour * 2 - 1));
    setChangeAnim(AnimType::idle, true);
    setColliderEnable(true);
    if (m_goShadow)
        m_goShadow->SetActive(nIndex == 1);
    // Drawn once, so the box keeps one speed for its whole slide. The draw depends on the pattern
    // position in force now, so the pattern must be set beforehand.
    boxMoveSpeed = BoxPattern::Instance()->GetBoxMoveSpeed(InGameMgr::Instance()->GetGrade());
}

void BoxItem::setColliderEnable(bool bIsEnable) {
    if (m_bxColMe)
        m_bxColMe->SetEnabled(bIsEnable);
    for (auto& side : m_bxSide)
        if (side)
            side->SetEnabled(bIsEnable);
}

void BoxItem::setChangeSkin(SkinType eType) {
    m_eSkinType = eType;
    if (m_animBox)
        m_animBox->SetSkin(SkinName(eType));
}

void BoxItem::setChangeAnim(AnimType eType, bool bIsLoop) {
    if (!m_animBox)
        return;
    m_animBox->SetAnimation(0, AnimName(eType), bIsLoop);
    // Queued on the same track, so a landing or crash falls back to idle by itself.
    if (eType != AnimType::idle)
        m_animBox->AddAnimation(0, AnimName(AnimType::idle), true, 0.f);
}

// The colliders stay enabled and only lose their tags. setPlayMove does not put the tags back.
void BoxItem::setColStopMove() {
    m_bIsMove = false;
    m_bIsCol = true;
    if (m_bxColMe)
        m_bxColMe->gameObject()->SetTag(kUntagged);
    for (auto& side : m_bxSide)
        if (side)
            side->gameObject()->SetTag(kUntagged);
}

void BoxItem::setPlay_PerfectEff(float fDealy, bool bIsTop) {
    StartRoutine(coPerfectEff(fDealy, bIsTop));
}

engine::Routine BoxItem::coPerfectEff(float fDealy, bool bIsTop) {
    co_await engine::Seconds(fDealy);
    if (BEGIEffectManager* pool = BEGIEffectManager::Instance())
        if (Effect* effect = pool->GetEffect(BEGIEffectManager::EffectType::EFFECT_PERFECTJUMP))
            effect->SetEffect(transform()->position(), bIsTop);
    setChangeAnim(AnimType::landing_perfect, false);
}

// Leaves m_bIsCol alone, so a box that merely arrived still differs from one that was hit.
void BoxItem::stopAt(float fPosX) {
    const engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({fPosX, p.y, 0.f});
    m_bIsMove = false;
}

// The speed is a distance per step, not per second, so changing the fixed step rate changes how
// fast boxes travel.
void BoxItem::processFiexdUpdate(float /*fDeltaTime*/) {
    if (!m_bIsMove || GLOBAL::eInGameState != ED::InGameState::Play)
        return;
    InGameMgr* mgr = InGameMgr::Instance();
    const bool bIsFever = mgr->IsFever();
    // Read anew each step, so fever starting or ending in mid-slide changes the target at once.
    const float fStopX = bIsFever ? mgr->getFeverPosX() : m_fLastPosX;
    engine::Transform* t = transform();
    if (m_eMoveDir == ED::DirectionType::Right) {
        t->Translate(t->rotation() * engine::Vector3{boxMoveSpeed, 0.f, 0.f});
        // Tested before the stop, so a step that crosses both ends the run.
        if (!bIsFever && t->position().x > kPassLimitX) {
            m_bIsMove = false;
            mgr->setLandingFail(this, 0);
            return;
        }
        // A step may overshoot: with the target at 0, a box at -0.1 moving 0.25 reaches 0.15 and
        // is put back to 0.
        if (fStopX <= t->localPosition().x)
            stopAt(fStopX);
    } else {
        t->Translate(t->rotation() * engine::Vector3{-boxMoveSpeed, 0.f, 0.f});
        if (!bIsFever && t->position().x < -kPassLimitX) {
            m_bIsMove = false;
            mgr->setLandingFail(this, 1);
            return;
        }
        if (fStopX >= t->localPosition().x)
            stopAt(fStopX);
    }
}
