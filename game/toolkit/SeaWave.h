#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GroupAlpha;

// Wave strips that drift down the screen, sway from side to side (neighbours
// in opposite directions) and breathe in alpha through their GroupAlpha
// (neighbours half a cycle apart). Angles are in degrees.
class SeaWave : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> list_objWave;
    // Downward drift, units a second.
    float waveScrollSpeed = 0.25f;
    // Sway phase speed, degrees a second.
    float wavePendPower = 5.f;
    // Sway amplitude in units; 0 or less: no sway.
    float wavePendLen = 1.f;
    std::vector<float> list_waveX;
    std::vector<float> list_wavePend;
    // Lowest and highest alpha.
    engine::Vector2 waveAlphaRange{1.f, 1.f};
    // Seconds per alpha cycle.
    float waveAlphaChangeTime = 3.f;
    std::vector<float> list_waveAlpha;
    float alphaMid = 1.f;
    float alphaLen = 0.f;
    bool isPlay = false;

    void PlayWave(bool m_isPlay) { isPlay = m_isPlay; }

    void Start() override;
    void Update() override;

private:
    // Each strip's GroupAlpha, found once at the start (null: it keeps its alpha).
    std::vector<engine::Ref<GroupAlpha>> m_groups;
};
