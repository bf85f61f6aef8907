/*
 * Start turns the strips' rest positions into per-strip state, kept in lists that run parallel to
 * list_objWave, and Update advances that state each frame while isPlay is set. Start has to run
 * first, because Update stops at the shorter of list_objWave and list_waveX. The sway is computed
 * afresh from the stored rest x, while the downward drift accumulates on the current y.
 */
#include "game/toolkit/SeaWave.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/toolkit/GroupAlpha.h"

namespace {

float SinDeg(float degrees) {
    return std::sin(degrees * engine::Mathf::Deg2Rad);
}

// Phases stay within one turn so they never lose precision over a long session.
float Wrap360(float degrees) {
    // Takes off a single turn: 365 becomes 5, while 360 itself and negative angles pass unchanged.
    return degrees > 360.f ? degrees - 360.f : degrees;
}

}  // namespace

void SeaWave::Start() {
    // Half the range is the swing around its middle: 0.4 to 1 gives alphaLen 0.3 and alphaMid 0.7,
    // so the sine moves between exactly those limits.
    alphaLen = engine::Mathf::Clamp((waveAlphaRange.y - waveAlphaRange.x) * 0.5f, 0.f, 1.f);
    alphaMid = engine::Mathf::Clamp(alphaLen + waveAlphaRange.x, 0.f, 1.f);
    list_waveX.clear();
    list_wavePend.clear();
    list_waveAlpha.clear();
    m_groups.clear();
    for (size_t i = 0; i < list_objWave.size(); ++i) {
        const engine::GameObject* wave = list_objWave[i].get();
        // A null strip still gets an entry in each list, so that index i means the same strip
        // everywhere.
        const float x = wave ? wave->transform()->localPosition().x : 0.f;
        list_waveX.push_back(x);
        // The rest position seeds the sway, so strips at different places never move in step.
        list_wavePend.push_back(x * 90.f);
        list_waveAlpha.push_back(i % 2 == 0 ? 0.f : 180.f);
        m_groups.emplace_back(wave ? wave->GetComponent<GroupAlpha>() : nullptr);
    }
    isPlay = true;
}

void SeaWave::Update() {
    if (!isPlay)
        return;
    const float dt = engine::Time::deltaTime();
    // Three seconds a cycle turn the phase by 120 degrees a second; a time of 0 or less holds it
    // still instead of dividing by zero.
    const float rate = waveAlphaChangeTime > 0.f ? 360.f / waveAlphaChangeTime : 0.f;
    for (size_t i = 0; i < list_objWave.size() && i < list_waveX.size(); ++i) {
        engine::GameObject* wave = list_objWave[i].get();
        if (!wave)
            continue;
        engine::Transform* tr = wave->transform();
        engine::Vector3 p = tr->localPosition();
        if (wavePendLen > 0.f) {
            const float side = i % 2 == 0 ? 1.f : -1.f;
            p.x = list_waveX[i] + side * SinDeg(list_wavePend[i]) * wavePendLen;
        }
        list_wavePend[i] = Wrap360(list_wavePend[i] + wavePendPower * dt);
        tr->SetLocalPosition({p.x, p.y - waveScrollSpeed * dt, p.z});

        if (GroupAlpha* group = m_groups[i].get()) {
            list_waveAlpha[i] = Wrap360(list_waveAlpha[i] + dt * rate);
            group->alpha = alphaMid + SinDeg(list_waveAlpha[i]) * alphaLen;
        }
    }
}
