/*
 * PlayEffect lines the pieces up, frozen, at their stored places, and coBurst then releases them
 * with a random push and spin. The effect stays busy until coBurst calls CloseEffect three seconds
 * later, which hides the pieces and frees it.
 */
#include "game/toolkit/EffectBestScore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"

void EffectBestScore::PlayEffect(engine::Vector3 m_pos) {
    // Taken once, before the first burst moves anything. A null body still gets a zero entry, so
    // both lists share one index; the body list must not grow after the first play.
    if (list_sPos.empty()) {
        for (auto& body : list_rigidbody)
            list_sPos.push_back(body ? body->transform()->localPosition() : engine::Vector3::zero());
    }
    isInit = true;
    transform()->SetPosition(m_pos);
    for (size_t i = 0; i < list_rigidbody.size(); ++i) {
        engine::Rigidbody2D* body = list_rigidbody[i];
        if (!body)
            continue;
        body->gameObject()->SetActive(true);
        body->SetVelocity(engine::Vector2::zero());
        // The spin of the last burst too, or no two bursts would look alike.
        body->SetAngularVelocity(0.f);
        // Physics stays off until coBurst turns it on, or the pieces would start falling before
        // the line has been seen whole.
        body->SetSimulated(false);
        body->transform()->SetLocalPosition(list_sPos[i]);
        body->transform()->SetLocalEulerAngles(engine::Vector3::zero());
    }
    if (obj_line)
        obj_line->SetActive(true);
    StartRoutine(coBurst());
}

engine::Routine EffectBestScore::coBurst() {
    // One frame shows the whole line before it breaks.
    co_await engine::EndOfFrame();
    for (auto& body : list_rigidbody) {
        if (!body)
            continue;
        body->SetSimulated(true);
        const float x = engine::Random::Range(-5.f, 5.f);
        const float y = engine::Random::Range(7.f, 12.f);
        body->AddForce({x, y}, engine::ForceMode2D::Impulse);
        const float torque = engine::Random::Range(10.f, 20.f);
        // The parity of the draw picks the direction: 7 keeps the torque positive, 4 negates it.
        const bool counterClockwise = engine::Random::Range(0, 10) % 2 == 1;
        body->AddTorque(counterClockwise ? torque : -torque, engine::ForceMode2D::Force);
    }
    co_await engine::Seconds(3.f);
    CloseEffect();
}

void EffectBestScore::CloseEffect() {
    isInit = false;
    for (auto& body : list_rigidbody)
        if (body)
            body->gameObject()->SetActive(false);
}
