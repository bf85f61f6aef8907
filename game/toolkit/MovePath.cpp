#include "game/toolkit/MovePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/LYUUtils.h"

namespace {

// How far the control points lift the curve off the straight line, as parts
// of the distance: a gentle arc to a point in the world, a taller one up to
// the interface.
constexpr float kPointLift1 = 0.2f, kPointLift2 = 0.3f;
constexpr float kUiLift1 = 0.4f, kUiLift2 = 0.6f;

}  // namespace

engine::Vector3 MovePath::Bezier(const std::array<engine::Vector3, 4>& p, float s) {
    const float r = 1.f - s;
    return p[0] * (r * r * r) + p[1] * (3.f * r * r * s) + p[2] * (3.f * r * s * s) + p[3] * (s * s * s);
}

engine::Vector3 MovePath::GoalWorldPos() const {
    const engine::RectTransform* rt = rt_moveGoalPos.get();
    return rt ? LYUUtils::CanvasPointToWorld(rt) : list_pos[3];
}

void MovePath::StartMove(engine::Vector3 m_ePos, float m_duration, float m_wait,
                         engine::Delegate<void()> _cbResult) {
    rt_moveGoalPos = nullptr;
    Begin(m_ePos, m_duration, m_wait, std::move(_cbResult), kPointLift1, kPointLift2);
    isMoveGoal = false;
}

void MovePath::StartMove(engine::RectTransform* m_trans, float m_duration, float m_wait,
                         engine::Delegate<void()> _cbResult) {
    rt_moveGoalPos = m_trans;
    Begin(GoalWorldPos(), m_duration, m_wait, std::move(_cbResult), kUiLift1, kUiLift2);
    isMoveGoal = m_trans != nullptr;
}

void MovePath::Begin(engine::Vector3 end, float m_duration, float m_wait, engine::Delegate<void()> _cbResult,
                     float k1, float k2) {
    m_cbMoveResult = std::move(_cbResult);
    duration = m_duration;
    wait = m_wait;
    const engine::Vector3 start = transform()->position();
    const engine::Vector3 delta = end - start;
    const float d = delta.magnitude();
    const engine::Vector3 u = d > 0.f ? delta / d : engine::Vector3::zero();
    // A quarter turn towards the upper side of the flight, whichever way it goes.
    const engine::Vector3 p =
        start.x <= end.x ? engine::Vector3(-u.y, u.x, u.z) : engine::Vector3(u.y, -u.x, u.z);
    list_pos[0] = start;
    list_pos[1] = start - u * (d * 0.2f) + p * (d * k1);
    list_pos[2] = start - u * (d * 0.05f) + p * (d * k2);
    list_pos[3] = end;
    timer = 0.f;
    isPlay = true;
}

void MovePath::FixedUpdate() {
    if (!isPlay)
        return;
    const float step = engine::Time::fixedDeltaTime();
    if (wait > 0.f) {
        wait -= step;
        return;
    }
    timer += step;
    if (timer >= duration) {
        timer = duration;
        isPlay = false;
    }
    if (isMoveGoal)
        list_pos[3] = GoalWorldPos();
    // Ending on s = 1 exactly puts the object exactly on the end point.
    const float s = duration > 0.f ? timer / duration : 1.f;
    transform()->SetPosition(Bezier(list_pos, s));
    if (isPlay)
        return;

    if (m_cbMoveResult) {
        // Taken out before the call, so it runs once whatever it does.
        engine::Delegate<void()> cb = std::move(m_cbMoveResult);
        m_cbMoveResult = nullptr;
        cb();
    }
    gameObject()->SetActive(false);
}
