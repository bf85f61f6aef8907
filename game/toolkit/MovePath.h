#pragma once
#include <array>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine

// The curved flight of a coin or a piece: a cubic Bézier from where the
// object is to a world point or to an interface element (a counter), bowing
// upward, run in fixed steps after an optional wait. On arrival the callback
// runs and the object switches itself off, ready to be reused.
class MovePath : public engine::Behaviour {
public:
    // Start, first control point, second control point, end.
    std::array<engine::Vector3, 4> list_pos{};
    bool isPlay = false;
    // Seconds before the flight starts.
    float wait = 0.f;
    float timer = 0.f;
    // Seconds of flight.
    float duration = 1.f;
    // The end follows an interface element that may move during the flight.
    bool isMoveGoal = false;
    engine::Ref<engine::RectTransform> rt_moveGoalPos;
    engine::Delegate<void()> m_cbMoveResult;

    // A flight to a world point. A new flight starts from where the object is now.
    void StartMove(engine::Vector3 m_ePos, float m_duration, float m_wait = 0.f,
                   engine::Delegate<void()> _cbResult = nullptr);
    // A flight to an interface element, bowing higher than to a world point.
    void StartMove(engine::RectTransform* m_trans, float m_duration, float m_wait = 0.f,
                   engine::Delegate<void()> _cbResult = nullptr);

    // Ends the flight where it is, without its callback (a reused coin).
    void Stop() {
        isPlay = false;
        m_cbMoveResult = nullptr;
    }

    void FixedUpdate() override;

    // The cubic Bézier through four points at s in [0, 1].
    static engine::Vector3 Bezier(const std::array<engine::Vector3, 4>& p, float s);

private:
    void Begin(engine::Vector3 end, float m_duration, float m_wait, engine::Delegate<void()> _cbResult,
               float k1, float k2);
    engine::Vector3 GoalWorldPos() const;
};
