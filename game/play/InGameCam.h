#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// The play camera. It climbs one floor, smoothly, after every landing so the
// top of the stack stays at the same place on screen; when a run ends it sinks
// back towards the ground while the character falls; and it turns the markers
// placed on the screen's edges into world positions (where the character flies
// off to when it is knocked away, where the best-score marker stands).
//
// The run controller drives it from its fixed step: processSmoothMove and then
// processFallingEffect, once each per step.
class InGameCam : public engine::Behaviour {
public:
    enum class CamType : uint8_t { Front = 0, Real = 1 };
    enum class SideType : uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    InGameCam() = default;
    InGameCam(const InGameCam& other) = default;

    // Only the front camera takes its height from GLOBAL::fCamSize.
    CamType m_eCamType = CamType::Front;
    // Markers on the left, right, top and bottom screen edges, indexed by SideType.
    std::array<engine::Ref<engine::RectTransform>, 4> m_rectTrnSide;
    engine::Ref<engine::Camera> m_cam;
    // Local position the smooth climb heads for.
    engine::Vector3 m_v3TargetPos;
    // Fraction of the remaining climb covered per second.
    static constexpr float m_fSmmothSpeed = 10.f;
    bool m_bIsCamSmoothMove = false;
    // Fraction of the remaining height lost per second while sinking.
    float m_fFallingEffectSpeed = 10.f;
    float m_fLimitOrthoSize = 16.f;
    // Local y the sinking heads for: the ground.
    float m_fLimitPosY = 0.f;
    bool m_bIsPosFinish = false;
    // Switched on by the run's end, for as long as the character falls.
    bool m_bIsFallingEffect = false;
    bool m_bIsOrthoSizeFinsh = false;

    // Within this of its goal, a climb or a sink lands on the goal exactly.
    static constexpr float kArriveDistance = 0.01f;

    // A new run: back to the ground, nothing moving.
    void setUp();
    // Heads fAddY higher than where the camera is now (not where it was going);
    // without bIsSmoothMove it is there at once.
    void setPlay_MoveCam(float fAddY, bool bIsSmoothMove);
    void processSmoothMove(float fDeltaTime);
    void processFallingEffect(float fDeltaTime);
    // Where the marker of that edge is in the world, as this camera sees it. A
    // missing marker gives the middle of that edge of the camera's view.
    engine::Vector3 getSideWorldPos(SideType eType);
    // The camera on this object, found on first use.
    engine::Camera* CAMERA();

private:
    void setLocalY(float y);
};
