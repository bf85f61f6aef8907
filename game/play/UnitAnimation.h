#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animation;
class ParticleSystem;
class SpriteAtlas;
}  // namespace engine
class LumpAnimation;
class SpriteAnimation;

// The character's animation states in the play scene. Each state plays its
// clip, gives the body its frame set and switches the little extras: the
// blinks and tail flicks that run at random while it idles, the spit, the two
// fever flares and the two particle systems. Left standing long enough, the
// character does its special idle once and then settles back.
//
// The clips call AnimationFinish at their end; a looping idle calls it at the
// end of every pass, which is how the idle is timed.
class UnitAnimation : public engine::Behaviour {
public:
    enum class UnitAni : uint8_t {
        idle_normal = 0,
        idle_ex = 1,
        idle_fever = 2,
        jump_normal = 3,
        jump_normal_loop = 4,
        jump_normal_down = 5,
        jump_normal_landing = 6,
        jump_ex = 7,
        jump_ex_loop = 8,
        jump_ex_down = 9,
        jump_ex_landing = 10,
        landing_left = 11,
        landing_right = 12,
        fail_left = 13,
        fail_right = 14,
        fall_left = 15,
        fall_left_loop = 16,
        fall_right = 17,
        fall_right_loop = 18,
        End = 19,
    };
    static constexpr int kStateCount = static_cast<int>(UnitAni::End);
    // Finished idle passes after which the special idle plays.
    static constexpr int kIdleCountForEx = 5;

    UnitAnimation();

    UnitAni unitAni() const { return _unitAni; }

    void Start() override;
    void Update() override;

    // Enters a state: its parts, its body frames, its clip.
    void SetAnimation(UnitAni m_ani);
    // The end of the current clip (a clip event).
    void AnimationFinish();
    // True stops the clip; false plays the current state's clip again.
    void setPause(bool bIsPause);
    // Starts the idle parts one after another, each then repeating on its own pause.
    void RandomLumpPlay();
    void IdleNormalStart();
    void IdleNormalFinish();
    // As at start.
    void Init();
    void SetAniName(std::vector<std::string> names) { list_aniName = std::move(names); }
    void SetAniSpriteName(std::vector<std::string> names) { list_aniSpriteName = std::move(names); }

    // The hero's names, for a unit built from the unit atlas: clips named as
    // their states, body frames "skyhop_<look>_<frames>" (look "normal" or "guts").
    static std::string_view StateName(UnitAni state);
    static std::vector<std::string> HeroAniNames();
    static std::vector<std::string> HeroAniSpriteNames(std::string_view look);
    // Adds one clip per state to `anim`, from the atlas's animation set
    // "skyhop_<look>": the body's frame number stepped at the set's rate on
    // the object at `bodyPath` (a path of child names, "" for the animated
    // object itself), ending in AnimationFinish. The idles and the loop states
    // loop. The number of states that had no animation in the set is returned.
    static int AddHeroClips(engine::Animation& anim, const engine::SpriteAtlas& atlas, std::string_view look,
                            const std::string& bodyPath);

    UnitAni _unitAni = UnitAni::End;
    std::vector<engine::Ref<LumpAnimation>> list_lump;
    engine::Ref<LumpAnimation> vomit;
    std::array<engine::Ref<LumpAnimation>, 2> vomit_fever;
    engine::Ref<engine::Animation> ani_unit;
    engine::Ref<SpriteAnimation> sa_body;
    std::vector<std::string> list_aniName;
    std::vector<std::string> list_aniSpriteName;
    bool isPlay = false;
    int32_t idleCount = 0;
    // [0] bursts when the unit fails, [1] runs through the fever.
    std::array<engine::Ref<engine::ParticleSystem>, 2> list_particle;

private:
    // The state's entry of a name list; empty when the list has none.
    static const std::string& NameOf(const std::vector<std::string>& names, UnitAni state);
    void setActive_FeverSpit(bool bIsActive);
};
