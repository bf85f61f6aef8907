#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animation;
class GameObject;
class ParticleSystem;
}  // namespace engine

class MainCloudVomit;
class SpriteAnimation;

// The world of the main screen: the worn unit standing on its island, its
// entrance (it falls in from the sky and lands in a puff of dust), its jump
// off the screen when a run starts, its change of looks, the sleepy cloud
// above and the coin shower of a gold video. The main manager drives it.
class MainSceneController : public engine::Behaviour {
public:
    static constexpr const char* kIdleClip = "ani_main_unit_idle";
    static constexpr const char* kJumpClip = "ani_main_unit_jump";

    MainSceneController() = default;
    MainSceneController(const MainSceneController& other) = default;

    // Set in the scene.
    engine::Ref<engine::Animation> ani_unit_fall;
    engine::Ref<SpriteAnimation> sa_unit_fall;
    engine::Ref<engine::Animation> ani_dust;
    engine::Ref<engine::Animation> ani_unit;
    engine::Ref<SpriteAnimation> sa_unit;
    engine::Ref<SpriteAnimation> sa_unit_back;
    // Shown with the normal unit (0) and with the special one (1).
    std::array<engine::Ref<engine::GameObject>, 2> list_lump;
    engine::Ref<MainCloudVomit> cloud_main;
    engine::Ref<engine::Animation> ani_getCoin;
    engine::Ref<engine::ParticleSystem> ptc_coinRain;

    std::array<std::string, 2> list_unit_spriteName = {"mainidle_normal_body", "mainidle_guts_body"};
    std::array<std::string, 2> list_unitBack_spriteName = {"mainidle_normal_back", "mainidle_guts_back"};
    std::array<std::string, 2> list_jump_spriteName = {"mainjump_normal", "mainjump_guts"};
    std::array<std::string, 2> list_fall_spriteName = {"skyhop_normal_fall_right", "skyhop_guts_fall_right"};
    // The worn unit's grade − 1: 0 normal, 1 special.
    int32_t unitIndex = 0;
    // True while the entrance plays.
    bool isAnimation = false;

    bool IsAnim() const { return isAnimation; }

    void Awake() override;

    // Dresses the character as the worn unit.
    void SetUnit();
    // Hides the standing and the falling character and the unit's decoration.
    void Init(bool m_isFall = true);
    // SetUnit, then the entrance.
    void setPlay(bool m_isFall = true);
    void StartEvent(bool m_isFall);
    // The change of looks after the account switched the worn unit; cbFinish
    // runs 1.2 s later.
    void setChangeUnit(engine::Delegate<void()> cbFinish);
    // The jump off the screen; cbPlay runs when it has ended. Nothing (and no
    // callback) while the entrance plays.
    void GamePlay(engine::Delegate<void()> cbPlay);
    // The cloud wakes up and spits (true) or dozes off (false).
    void setPosibleAds(bool bIsPosible);
    // The coin shower of a gold video: cbFinish after 5 s, cbAdsCloudFinish
    // when the cloud is back in place after that.
    void GetCoinEff(engine::Delegate<void()> cbFinish, engine::Delegate<void()> cbAdsCloudFinish);

    engine::Routine coProcessChangeUnit(engine::Delegate<void()> cbFinish);
    engine::Routine GetCoinEffPlay(engine::Delegate<void()> cbFinish,
                                   engine::Delegate<void()> cbAdsCloudFinish);

private:
    engine::Routine coStartEvent(bool m_isFall);
    engine::Routine GamePlayEvent(engine::Delegate<void()> cbPlay);
    void showStanding(bool bIsShow);
    static void play(engine::Animation* anim, const char* clip);

    engine::RoutineHandle m_coEntrance;
};
