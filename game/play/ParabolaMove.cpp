#include "game/play/ParabolaMove.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns `trn` so that its forward axis points along `dir` (local space), level with the world's up.
void FaceAlong(engine::Transform& trn, engine::Vector3 dir) {
    const float len = dir.magnitude();
    if (len < 1e-6f)
        return;
    constexpr float kDeg = 57.2957795f;
    const float yaw = std::atan2(dir.x, dir.z) * kDeg;
    const float pitch = -std::asin(std::clamp(dir.y / len, -1.f, 1.f)) * kDeg;
    trn.SetLocalRotation(engine::Quaternion::Euler(pitch, yaw, 0.f));
}

}  // namespace

void ParabolaMove::Shoot(engine::Ref<engine::Transform> _bullet, engine::Vector3 start, engine::Vector3 end,
                         float _g, float _max_height, engine::Delegate<void()> onFinish,
                         engine::Delegate<void()> onDown) {
    ++m_nShot;
    m_cbFinish = std::move(onFinish);
    m_cbDown = std::move(onDown);
    start_pos = start;
    end_pos = end;
    g = _g;
    max_height = _max_height;
    bullet = _bullet;
    if (engine::Transform* trn = bullet.get()) {
        trn->SetLocalPosition(start_pos);
        m_fPrevY = trn->localPosition().y;
    } else {
        m_fPrevY = start_pos.y;
    }
    setCalculation();
    m_bIsPlay = true;
}

void ParabolaMove::setCalculation() {
    const float y0 = start_pos.y;
    const float y1 = end_pos.y;
    tz = 0.f;
    elapsed_time = 0.f;
    // No gravity, or an apex below the start, has no real parabola; such a
    // flight ends at its first step where it stands instead of flying off to
    // infinity.
    if (!(g > 0.f) || max_height < y0) {
        ty = 0.f;
        tx = 0.f;
        dat = 0.f;
        return;
    }
    ty = std::sqrt(2.f * g * (max_height - y0));
    const float b = -2.f * ty;
    // The later of the two moments the flight passes the end height; an end
    // above the apex is never reached, so the flight then ends at the apex.
    const float disc = std::max(0.f, b * b - 8.f * g * (y1 - y0));
    dat = (std::sqrt(disc) - b) / (2.f * g);
    if (dat > 0.f) {
        tx = (end_pos.x - start_pos.x) / dat;
        if (m_eType == WorldType::Type_3D)
            tz = (end_pos.z - start_pos.z) / dat;
    } else {
        tx = 0.f;
    }
}

void ParabolaMove::processFiexdUpdate(float fDeltaTime) {
    if (!m_bIsPlay)
        return;
    const uint32_t shot = m_nShot;
    elapsed_time += fDeltaTime;
    const float t = elapsed_time;
    const float y = start_pos.y + ty * t - g * t * t / 2.f;
    const float x = start_pos.x + tx * t;
    engine::Vector3 point{x, y, 0.f};
    engine::Transform* trn = bullet.get();
    if (m_eType == WorldType::Type_3D) {
        point.z = start_pos.z + tz * t;
        if (trn)
            FaceAlong(*trn, point - trn->localPosition());
    }
    if (m_fPrevY > y && m_cbDown) {
        // Once per shot; forgotten before the call so a callback may start another.
        engine::Delegate<void()> cb = std::move(m_cbDown);
        m_cbDown = nullptr;
        cb();
        // The callback stopped this flight or started another: this step is theirs now.
        if (shot != m_nShot || !m_bIsPlay)
            return;
        trn = bullet.get();
    }
    if (trn)
        trn->SetLocalPosition(point);
    m_fPrevY = y;
    if (t >= dat) {
        m_bIsPlay = false;
        // Held by value: the callback may well shoot again and replace it.
        if (engine::Delegate<void()> cb = m_cbFinish)
            cb();
    }
}

void ParabolaMove::Stop(bool bIsCallbackReturn) {
    ++m_nShot;
    m_bIsPlay = false;
    if (bIsCallbackReturn && m_cbFinish) {
        engine::Delegate<void()> cb = m_cbFinish;
        cb();
    }
}
