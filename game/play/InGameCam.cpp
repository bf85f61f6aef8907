#include "game/play/InGameCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"

using engine::Vector3;

namespace {

// The canvas an interface element is laid out on, or null for a plain transform.
engine::Canvas* canvasOf(engine::Transform* t) {
    for (; t; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>())
            return canvas->rootCanvas();
    }
    return nullptr;
}

}  // namespace

engine::Camera* InGameCam::CAMERA() {
    if (!m_cam)
        m_cam = gameObject()->GetComponent<engine::Camera>();
    return m_cam.get();
}

void InGameCam::setUp() {
    m_v3TargetPos = Vector3::zero();
    m_bIsCamSmoothMove = false;
    m_bIsOrthoSizeFinsh = false;
    m_bIsPosFinish = false;
    m_bIsFallingEffect = false;
    m_fLimitOrthoSize = 0.f;
    m_fLimitPosY = 0.f;
    engine::Transform* t = transform();
    t->SetLocalPosition({0.f, 0.f, t->localPosition().z});
    if (m_eCamType == CamType::Front) {
        if (engine::Camera* cam = CAMERA())
            cam->SetOrthographicSize(GLOBAL::fCamSize);
    }
}

void InGameCam::setPlay_MoveCam(float fAddY, bool bIsSmoothMove) {
    m_v3TargetPos = transform()->localPosition();
    m_v3TargetPos.y += fAddY;
    m_bIsCamSmoothMove = bIsSmoothMove;
    if (!bIsSmoothMove)
        transform()->SetLocalPosition(m_v3TargetPos);
}

void InGameCam::setLocalY(float y) {
    Vector3 p = transform()->localPosition();
    p.y = y;
    transform()->SetLocalPosition(p);
}

void InGameCam::processSmoothMove(float fDeltaTime) {
    if (!m_bIsCamSmoothMove)
        return;
    const float y =
        engine::Mathf::Lerp(transform()->localPosition().y, m_v3TargetPos.y, fDeltaTime * m_fSmmothSpeed);
    setLocalY(y);
    // The approach slows as it nears the goal and would never quite reach it;
    // the last hundredth is a snap, so every floor is exactly one floor high.
    if (y >= m_v3TargetPos.y - kArriveDistance) {
        transform()->SetLocalPosition(m_v3TargetPos);
        m_bIsCamSmoothMove = false;
    }
}

void InGameCam::processFallingEffect(float fDeltaTime) {
    if (!m_bIsFallingEffect || m_bIsPosFinish)
        return;
    float y =
        engine::Mathf::Lerp(transform()->localPosition().y, m_fLimitPosY, m_fFallingEffectSpeed * fDeltaTime);
    // The same snap as the climb's: a slowing approach alone would stall a
    // hair above the ground in float steps and never count as arrived.
    if (y <= m_fLimitPosY + kArriveDistance)
        y = m_fLimitPosY;
    setLocalY(y);
    if (y <= m_fLimitPosY)
        m_bIsPosFinish = true;
}

Vector3 InGameCam::getSideWorldPos(SideType eType) {
    engine::Camera* cam = CAMERA();
    if (!cam)
        return transform()->position();
    const auto index = static_cast<size_t>(eType);
    engine::RectTransform* marker = index < m_rectTrnSide.size() ? m_rectTrnSide[index].get() : nullptr;
    if (!marker) {
        static constexpr std::array<engine::Vector2, 4> kEdge = {
            engine::Vector2{0.f, 0.5f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.5f, 0.f}};
        const engine::Vector2 v = index < kEdge.size() ? kEdge[index] : engine::Vector2{0.5f, 0.5f};
        return cam->ViewportToWorldPoint({v.x, v.y, 0.f});
    }
    // The markers sit on a screen-space interface, whose world positions are
    // screen pixels on an overlay; a canvas drawn by a camera is asked for its
    // pixels instead, so the markers may live on either kind.
    engine::Canvas* canvas = canvasOf(marker->transform());
    if (canvas)
        canvas->UpdateLayout();  // the screen may have changed shape since the last draw
    const Vector3 world = marker->transform()->position();
    Vector3 screen{world.x, world.y, 0.f};
    if (canvas) {
        const engine::Vector2 px = canvas->WorldToScreenPoint(world);
        screen = {px.x, px.y, 0.f};
    }
    return cam->ScreenToWorldPoint(screen);
}
