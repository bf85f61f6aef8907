#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class LumpAnimation;
class SpriteAnimation;

// The sleepy cloud above the main screen. While a gold video is on offer it
// wakes up and spits coloured clouds one after another; otherwise it dozes
// with closed eyes and floating z's. It slides out of the way while coins rain.
class MainCloudVomit : public engine::Behaviour {
public:
    enum class ColorName : int32_t { Random = -1, Blue = 0, Pupple = 1, Red = 2, Yellow = 3 };

    MainCloudVomit();

    ColorName colorName = ColorName::Random;
    int32_t selectColor = -1;
    engine::Ref<engine::Transform> tr_root;
    engine::Ref<LumpAnimation> ani_vomit;
    engine::Ref<SpriteAnimation> sa_vmoit_mid;
    // One per colour, indexed by the colour's value.
    std::vector<engine::Ref<engine::ParticleSystem>> ptc_vomit;
    // Frames a second of the two-frame middle part.
    float framelate = 7.f;
    engine::Ref<engine::GameObject> obj_sleepEye;
    engine::Ref<engine::ParticleSystem> ptc_sleep;
    std::array<std::string, 4> list_vomitImageNames = {"vomit_b", "vomit_p", "vomit_r", "vomit_y"};
    bool isPlay = false;

    // Wakes the cloud and starts spitting every `m_turm` seconds after the
    // previous spit ended. Calling it again while spitting changes the colour
    // of the next spit and starts one more spit loop beside the first.
    void PlayVomit(ColorName m_clr = ColorName::Random, float m_turm = 0.f);
    // Back to sleep; a spit under way is allowed to finish.
    void StopVomit();
    // The burst of the current colour with the middle part (an animation event).
    void PlayVomitParticle();
    void MoveOut();
    void MoveIn(engine::Delegate<void()> _cbFinish);
    // Slides the cloud to the side (out) or back home (in) in about 1/3 s,
    // then calls `_cbFinish` when it is given.
    engine::Routine MoveCloud(bool m_isOut, engine::Delegate<void()> _cbFinish = nullptr);

private:
    engine::Routine coVomitLoop(float m_turm);
    engine::Routine coVomitMid();
};
