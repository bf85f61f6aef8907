#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/Singleton.h"

namespace engine {
class Animation;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class Tweener;
}  // namespace engine

class StoryText;

// Runs the story scene: steps through the nine episodes' clips, waits after
// each episode's opening for the next button or the automatic countdown, and
// leaves for the main screen at the end of the tale or on a skip.
class StoryManager : public Singleton<StoryManager> {
public:
    enum class Episode : int {
        START = -1,
        EP1_START = 0,
        EP1_END = 1,
        EP2_START = 2,
        EP2_END = 3,
        EP3_START = 4,
        EP3_END = 5,
        EP4_START = 6,
        EP4_END = 7,
        EP5_START = 8,
        EP5_END = 9,
        EP6_START = 10,
        EP6_END = 11,
        EP7_START = 12,
        EP7_END = 13,
        EP8_START = 14,
        EP8_END = 15,
        EP9_START = 16,
        EP9_END = 17,
        END = 18,
    };

    // Seconds the automatic mode waits after an opening.
    static constexpr float kAutoDelay = 3.f;
    // The leaving sequence: a skip goes after 1.2 s; the tale's own end
    // types the last caption after 1 s, over 2 s, then fades 0.5 s.
    static constexpr float kSkipLeaveDelay = 1.2f;
    static constexpr float kLastCaptionDelay = 1.f;
    static constexpr float kLastCaptionTime = 2.f;
    static constexpr float kMusicFade = 0.5f;
    static constexpr int kLastCaption = 15;

    // The clip played on reaching a step; empty for the steps without a clip.
    static std::string_view ClipName(Episode ep);
    // "EP1_START" … "EP9_END", "START" and "END", for logs and tools.
    static std::string_view StepName(Episode ep);

    StoryManager() = default;
    StoryManager(const StoryManager& other) = default;

    Episode ep = Episode::START;
    // Set in the scene.
    engine::Ref<engine::Animation> ani_story;
    std::vector<engine::Ref<engine::GameObject>> list_objEP;
    std::vector<engine::Ref<engine::ParticleSystem>> list_partiels;
    std::vector<engine::Ref<engine::Tweener>> list_tweens;
    // The white overlay; the alpha tween on its object fades it in when leaving.
    engine::Ref<engine::SpriteRenderer> sp_white;
    engine::Ref<engine::SpriteRenderer> sp_black;
    engine::Ref<engine::GameObject> obj_skip;
    engine::Ref<engine::GameObject> obj_next;
    std::array<engine::Ref<engine::GameObject>, 2> obj_auto;  // off look, on look
    engine::Ref<StoryText> stroyText;
    bool isPlay = false;
    bool isNextScene = false;
    bool isAuto = false;
    engine::RoutineHandle cor_auto;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void NextEpisode();
    void AnimationFinish();
    void SetAuto();
    void Skip();
    void EnableTextScript();
    void DisableTextScript();
    void TextScript(int index);

    engine::Routine AutoNext();
    engine::Routine GoMain(bool m_isLastEp);

private:
    engine::Routine coStart();
    void StartLeaving(bool bIsLastEp);
    // The skip button, the next button and both looks of the toggle.
    void HideControls();
    void ShowEpisodeSet(int index);
    static void SetActive(const engine::Ref<engine::GameObject>& go, bool on);

    // The leaving sequence; it outlives every control, so it is the one
    // routine nothing but the scene's end stops.
    engine::RoutineHandle m_coGoMain;
};
