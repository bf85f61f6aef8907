#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Flies one transform along a parabola in the vertical plane from a start
// point to an end point through a given apex height, and tells its owner when
// the flight starts to come down and when it is over. Its owner advances it by
// hand, once per fixed step, with as many flight seconds as it likes, so the
// character's jumps can run a little faster than real time.
class ParabolaMove : public engine::Behaviour {
public:
    enum class WorldType : uint8_t { Type_3D = 0, Type_2D = 1 };

    // Starts a flight of `bullet`, replacing any under way without calling its finish.
    void Shoot(engine::Ref<engine::Transform> _bullet, engine::Vector3 start, engine::Vector3 end, float _g,
               float _max_height, engine::Delegate<void()> onFinish, engine::Delegate<void()> onDown);
    // One step of `fDeltaTime` flight seconds.
    void processFiexdUpdate(float fDeltaTime);
    // Ends the flight here; with bIsCallbackReturn the finish callback runs as if it had landed.
    void Stop(bool bIsCallbackReturn);
    bool IsPlaying() const { return m_bIsPlay; }
    // Under way and past its apex: the next step is lower than this one.
    bool IsDescending() const { return m_bIsPlay && ty - g * elapsed_time < 0.f; }
    void setUp(WorldType eType) { m_eType = eType; }

    engine::Ref<engine::Transform> bullet;
    float tx = 0.f;
    float ty = 0.f;
    float tz = 0.f;
    float g = 9.8f;
    float elapsed_time = 0.f;
    float max_height = 0.f;
    engine::Vector3 start_pos;
    engine::Vector3 end_pos;
    float dat = 0.f;
    float m_fPrevY = 0.f;
    WorldType m_eType = WorldType::Type_3D;
    bool m_bIsPlay = false;
    engine::Delegate<void()> m_cbFinish;
    engine::Delegate<void()> m_cbDown;

private:
    // Launch speeds and duration of the flight now stored.
    void setCalculation();
    // Counts shots and stops, so a step can tell that a callback replaced its flight.
    uint32_t m_nShot = 0;
};
