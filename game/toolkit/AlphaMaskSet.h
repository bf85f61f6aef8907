#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteMask;
}  // namespace engine

// A cut-off wipe on a sprite mask: raising the mask's alpha cut-off hides more
// of what it reveals (the fever picture blooms up from the stack as it falls).
class AlphaMaskSet : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteMask> mask_main;
    float cutoff = 1.f;
    engine::RoutineHandle cor_cutoff;

    // Applies `cutoff` to the mask.
    void Init();
    void SetMaskCutoff(float m_cutoff);
    // From the current cut-off to `m_cutoff` in `m_time` seconds; replaces a
    // running wipe. With `m_isUnActive` the object switches itself off at the end.
    void PlayMaskCutoff(float m_cutoff, float m_time, bool m_isUnActive = false);
    void PlayMaskCutoff(float m_start, float m_end, float m_time, bool m_isUnActive = false);

private:
    void Apply();
    engine::Routine coCutoff(float m_start, float m_end, float m_time, bool m_isUnActive);
};
