#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/play/UnitAnimation.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Transform;
}  // namespace engine

class ParabolaMove;

// The player's character in the play scene: its collision box, shadow and
// animations, the straight up-and-down jumps (the boxes come to it), the
// sideways fail flight of its visual root, and the sinking at the end of a
// run. The run controller steps it once per fixed step.
class ActorUnit : public engine::Behaviour {
public:
    ActorUnit() = default;
    ActorUnit(const ActorUnit& other) = default;

    static constexpr float kJumpGravity = 60.f;
    static constexpr float kFailGravity = 60.f;
    static constexpr float kFailApex = 1.5f;
    static constexpr float kFailSideShare = 0.7f;

    UnitAnimation::UnitAni unitAni = UnitAnimation::UnitAni::End;
    engine::Ref<engine::BoxCollider2D> m_bxCol2D;
    engine::Ref<UnitAnimation> m_scrAnim;
    engine::Ref<engine::Transform> m_trnRoot;
    engine::Ref<engine::GameObject> m_goShadow;
    float m_fFallSpeed = 0.3f;
    engine::Ref<ParabolaMove> m_scrJump;
    engine::Vector3 m_v3BasePos;
    bool m_bIsFalling = false;

    void setUp();
    void setInit_LocalPos();
    void setPlay_Jump(float fHeight, engine::Delegate<void()> cbResult, engine::Delegate<void()> cbDown);
    void setStop_Jump(bool bIsCallbackReturn);
    void setPlay_Fail(UnitAnimation::UnitAni eAnim, engine::Delegate<void()> cbFinish);
    void setPlay_Anim(UnitAnimation::UnitAni eAnim);
    void setEnable_Shadow(bool bIsEnable);
    void setPause_Anim(bool bIsStop);
    void processFixedUpdate(float fDeltaTime, float fJumpSpeed);
    void processJumpFixedUpdate(float fDeltaTime, float fJumpSpeed);
    void processFallingFixedUpdate();
    engine::Vector3 getBoxColPos() const;
    engine::Vector2 getBoxColSize() const;
    bool IsFalling() const { return m_bIsFalling; }
    bool IsJumping() const;
    // In a flight and coming down: only so does the character land on a box.
    bool IsDescending() const;
    void setColEnable(bool bIsEnable);
};
