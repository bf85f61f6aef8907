/*
 * Moves the player's character and picks its animation. One ParabolaMove serves both flights: a
 * jump sends the actor's own transform up and back, a failed run throws only the visual root
 * sideways. setUp fetches that mover, and without one the flight calls do nothing. Sinking is
 * separate: a fall animation sets m_bIsFalling, and each fixed step then lowers the actor until
 * setUp clears the flag.
 */
#include "game/play/ActorUnit.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/play/InGameCam.h"
#include "game/play/InGameMgr.h"
#include "game/play/ParabolaMove.h"

using Ani = UnitAnimation::UnitAni;

void ActorUnit::setUp() {
    // A run started in place after a fall (the play scene started on its own
    // stays loaded) must not go on sinking.
    m_bIsFalling = false;
    setInit_LocalPos();
    m_scrJump = gameObject()->GetComponent<ParabolaMove>();
    if (m_scrJump)
        m_scrJump->setUp(ParabolaMove::WorldType::Type_2D);
    setStop_Jump(false);
    setColEnable(true);
    setPlay_Anim(Ani::idle_normal);
}

// Jumps and sinking shift the actor while the fail flight shifts its root, so both have to go
// back.
void ActorUnit::setInit_LocalPos() {
    transform()->SetLocalPosition(m_v3BasePos);
    if (m_trnRoot)
        m_trnRoot->SetLocalPosition(engine::Vector3::zero());
}

void ActorUnit::setPlay_Jump(float fHeight, engine::Delegate<void()> cbResult,
                             engine::Delegate<void()> cbDown) {
    if (!m_scrJump)
        return;
    // Start and end are the same point, so the flight is vertical. The peak is an absolute local
    // height: from y 2 with fHeight 3 it is 5.
    const engine::Vector3 p = transform()->localPosition();
    m_scrJump->Shoot(engine::Ref<engine::Transform>(transform()), p, p, kJumpGravity, p.y + fHeight,
                     std::move(cbResult), std::move(cbDown));
}

void ActorUnit::setStop_Jump(bool bIsCallbackReturn) {
    if (m_scrJump && m_scrJump->IsPlaying())
        m_scrJump->Stop(bIsCallbackReturn);
}

// Throws the root only; the animation is left to the caller. On an early return cbFinish is
// dropped without being called.
void ActorUnit::setPlay_Fail(Ani eAnim, engine::Delegate<void()> cbFinish) {
    if (eAnim != Ani::fail_left && eAnim != Ani::fail_right)
        return;
    if (!m_scrJump || !m_trnRoot)
        return;
    InGameCam* cam = InGameMgr::HasInstance() ? InGameMgr::Instance()->FrontCam() : nullptr;
    float fEndX = 0.f;
    // With the view's edges at x 5 and -5 the flight ends at 3.5 or -3.5; with no camera fEndX
    // stays 0.
    if (cam) {
        if (eAnim == Ani::fail_right)
            fEndX = std::fabs(kFailSideShare * cam->getSideWorldPos(InGameCam::SideType::Right).x);
        else
            fEndX = kFailSideShare * cam->getSideWorldPos(InGameCam::SideType::Left).x;
    }
    const engine::Vector3 start = m_trnRoot->localPosition();
    const engine::Vector3 end{fEndX, 1.f, start.z};
    m_scrJump->Shoot(m_trnRoot, start, end, kFailGravity, start.y + kFailApex, std::move(cbFinish), nullptr);
}

void ActorUnit::setPlay_Anim(Ani eAnim) {
    unitAni = eAnim;
    switch (eAnim) {
        case Ani::idle_normal:
        case Ani::idle_ex:
        case Ani::idle_fever:
        case Ani::jump_normal_landing:
        case Ani::jump_ex_landing:
        case Ani::landing_left:
        case Ani::landing_right:
            setEnable_Shadow(true);
            break;
        default:
            setEnable_Shadow(false);
            break;
    }
    // Set ahead of the m_scrAnim check, so sinking works with no animation component. Later
    // animations don't clear it.
    if (eAnim == Ani::fall_left || eAnim == Ani::fall_right)
        m_bIsFalling = true;
    if (!m_scrAnim)
        return;
    const bool bIsIdle = eAnim == Ani::idle_normal || eAnim == Ani::idle_ex || eAnim == Ani::idle_fever;
    const bool bIsFever = InGameMgr::HasInstance() && InGameMgr::Instance()->IsFever();
    // Fever changes only the clip played: unitAni still holds the idle that was asked for.
    m_scrAnim->SetAnimation(bIsIdle && bIsFever ? Ani::idle_fever : eAnim);
}

void ActorUnit::setEnable_Shadow(bool bIsEnable) {
    if (m_goShadow)
        m_goShadow->SetActive(bIsEnable);
}

void ActorUnit::setPause_Anim(bool bIsStop) {
    if (m_scrAnim)
        m_scrAnim->setPause(bIsStop);
}

void ActorUnit::processFixedUpdate(float fDeltaTime, float fJumpSpeed) {
    processJumpFixedUpdate(fDeltaTime, fJumpSpeed);
    processFallingFixedUpdate();
}

// A 0.02 step at fJumpSpeed 2 advances the flight by 0.04; the fail flight shares the mover and is
// scaled too.
void ActorUnit::processJumpFixedUpdate(float fDeltaTime, float fJumpSpeed) {
    if (m_scrJump)
        m_scrJump->processFiexdUpdate(fDeltaTime * fJumpSpeed);
}

void ActorUnit::processFallingFixedUpdate() {
    if (!m_bIsFalling)
        return;
    engine::Vector3 p = transform()->localPosition();
    // A distance per step, not per second: at 0.3, ten steps sink the actor 3 units.
    p.y -= m_fFallSpeed;
    transform()->SetLocalPosition(p);
}

engine::Vector3 ActorUnit::getBoxColPos() const {
    return m_bxCol2D ? m_bxCol2D->transform()->position() : transform()->position();
}

engine::Vector2 ActorUnit::getBoxColSize() const {
    if (!m_bxCol2D)
        return engine::Vector2::zero();
    const engine::Vector2 size = m_bxCol2D->size();
    const engine::Vector3 scale = m_bxCol2D->transform()->localScale();
    return {size.x * scale.x, size.y * scale.y};
}

bool ActorUnit::IsDescending() const {
    return m_scrJump && m_scrJump->IsDescending();
}

// True during the fail flight as well, since it uses the same mover.
bool ActorUnit::IsJumping() const {
    return m_scrJump && m_scrJump->IsPlaying();
}

void ActorUnit::setColEnable(bool bIsEnable) {
    if (m_bxCol2D)
        m_bxCol2D->SetEnabled(bIsEnable);
}
