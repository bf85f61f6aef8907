#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

// A cut-off wipe over a group of sprites: every sprite of the object and its
// children draws with one private copy of a cut-off material, and the wipe
// moves its "_Cutoff" (1 hides everything, 0 shows it whole).
class MaskShaderCutoff : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> origin_mat;
    std::shared_ptr<engine::Material> mat;
    std::vector<engine::Ref<engine::SpriteRenderer>> list_sprite;
    float cutoff = 1.f;
    engine::RoutineHandle cor_cutoff;

    // Gives the sprites their own copy of `origin_mat` and applies `cutoff`.
    void Init();
    // Clamped to [0, 1]; does not change `cutoff`.
    void SetCutOff(float _f);
    // Replaces a running wipe: from `m_start` to `m_end` in `m_time` seconds,
    // then, with `m_isUnActive`, the object switches itself off.
    void PlayMaskShader(float m_start, float m_end, float m_time, bool m_isUnActive = false);

private:
    engine::Routine coCutoff(float m_start, float m_end, float m_time, bool m_isUnActive);
};
