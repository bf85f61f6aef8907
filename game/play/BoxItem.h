#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/base/ED.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

// One box of the stack. It slides in from one side at a constant distance
// per fixed step, wears one of four colours (with the puzzle badge when it
// carries a picture piece) and stops when it is landed on, crashed into,
// reaches where it was sent, or runs past the character, which ends the run.
// Its top and side colliders are told apart by their objects' tags.
class BoxItem : public engine::Behaviour {
public:
    enum class SkinType : uint8_t {
        cubelet1_normal = 1,
        cubelet1_puzzle = 2,
        cubelet2_normal = 3,
        cubelet2_puzzle = 4,
        cubelet3_normal = 5,
        cubelet3_puzzle = 6,
        cubelet4_normal = 7,
        cubelet4_puzzle = 8,
    };
    enum class AnimType : uint8_t {
        idle = 0,
        landing_left = 1,
        landing_right = 2,
        landing_perfect = 3,
        crash_left = 4,
        crash_right = 5,
    };

    // Past this world x a box has gone by the character without being landed on.
    static constexpr float kPassLimitX = 1.8f;

    BoxItem() = default;
    BoxItem(const BoxItem& other) = default;

    bool m_bIsMove = false;
    bool m_bIsCol = false;
    int32_t m_nIndex = 0;
    ED::DirectionType m_eMoveDir = ED::DirectionType::Left;
    engine::Ref<engine::SkeletonAnimation> m_animBox;
    engine::Ref<engine::BoxCollider2D> m_bxColMe;
    std::array<engine::Ref<engine::BoxCollider2D>, 2> m_bxSide;
    engine::Ref<engine::GameObject> m_goShadow;
    SkinType m_eSkinType = SkinType::cubelet1_normal;
    bool m_bIsPiece = false;
    float boxMoveSpeed = 0.f;
    float m_fLastPosX = 0.f;
    bool m_bIsPerfect = false;

    bool IsMove() const { return m_bIsMove; }
    bool IsCol() const { return m_bIsCol; }
    int32_t INDEX() const { return m_nIndex; }
    ED::DirectionType MoveDir() const { return m_eMoveDir; }
    SkinType SKIN_TYPE() const { return m_eSkinType; }
    bool IsPiece() const { return m_bIsPiece; }
    bool IsPerfect() const { return m_bIsPerfect; }

    static std::string_view SkinName(SkinType eType);
    static std::string_view AnimName(AnimType eType);
    static bool IsPuzzleSkin(SkinType eType) { return static_cast<int>(eType) % 2 == 0; }
    // The colour a skin shows, normal and puzzle alike; None for no skin.
    static ED::ObjectColor ColorOf(SkinType eType);

    void Awake() override;
    void setPlayMove(ED::DirectionType nDir, int nIndex, float fLastPosX, bool bisPiece);
    void setColliderEnable(bool bIsEnable);
    void setChangeSkin(SkinType eType);
    void setChangeAnim(AnimType eType, bool bIsLoop);
    void setStopMove() { m_bIsMove = false; }
    void setColStopMove();
    void setPerfect(bool bIsPerfect) { m_bIsPerfect = bIsPerfect; }
    void setPlay_PerfectEff(float fDealy, bool bIsTop);
    void processFiexdUpdate(float fDeltaTime);

private:
    engine::Routine coPerfectEff(float fDealy, bool bIsTop);
    void stopAt(float fPosX);
};
