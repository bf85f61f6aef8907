/*
 * Moves the tale forward one step at a time, with at most one clip to a step. coStart prepares the
 * scene and Init takes the first step; from then on NextEpisode raises isPlay and starts a clip,
 * and the AnimationFinish message from that clip lowers it. After an episode's end AnimationFinish
 * goes straight on to the next step; after an opening it waits for a press or for AutoNext. Clips
 * also send the caption messages that reach StoryText. Once StartLeaving sets isNextScene, further
 * steps are refused and GoMain carries the scene to the main flow.
 */
#include "game/screens/StoryManager.h"

#include <array>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/GLOBAL.h"
#include "game/base/GameFlow.h"
#include "game/screens/StoryText.h"
#include "game/toolkit/SoundMgr.h"

namespace {

using Episode = StoryManager::Episode;

// time is the seconds a caption takes to type, 0 showing it at once; add keeps the words already
// there. Row 4 has both: typed over 0.5 s and added to the line.
struct CaptionTiming {
    float time;
    bool add;
};

// How each caption is shown: the first four traits appear at once, one after
// another on the same line; the rest are typed and replace what was there.
constexpr std::array<CaptionTiming, StoryText::kCaptionCount> kCaptionTiming = {{
    {0.f, true},
    {0.f, true},
    {0.f, true},
    {0.f, true},
    {0.5f, true},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {1.f, false},
    {0.5f, false},
    {0.5f, false},
    {2.f, false},
}};

// An ending has an odd value: EP3_END is 5, EP4_START is 6. EP9_END, 17, is left out because no
// set follows it and NextEpisode leaves the scene there.
bool IsEpisodeEnd(Episode ep) {
    const int v = static_cast<int>(ep);
    return v >= static_cast<int>(Episode::EP1_END) && v <= static_cast<int>(Episode::EP8_END) && v % 2 == 1;
}

}  // namespace

// Goes by the step, not by the number in the clip's name: EP4_END plays "ani_story_ep5_start".
// EP4_START, EP5_START and EP6_START have no clip, and NextEpisode finishes such a step at once.
std::string_view StoryManager::ClipName(Episode step) {
    switch (step) {
        case Episode::EP1_START:
            return "ani_story_ep1_start";
        case Episode::EP1_END:
            return "ani_story_ep1_end";
        case Episode::EP2_START:
            return "ani_story_ep2_start";
        case Episode::EP2_END:
            return "ani_story_white_fadeIn";
        case Episode::EP3_START:
            return "ani_story_ep3_start";
        case Episode::EP3_END:
            return "ani_story_ep3_end";
        case Episode::EP4_END:
            return "ani_story_ep5_start";
        case Episode::EP5_END:
            return "ani_story_ep6_start";
        case Episode::EP6_END:
            return "ani_story_ep6_end";
        case Episode::EP7_START:
            return "ani_story_ep7_start";
        case Episode::EP7_END:
            return "ani_story_ep7_end";
        case Episode::EP8_START:
            return "ani_story_ep8_start";
        case Episode::EP8_END:
            return "ani_story_ep8_end";
        case Episode::EP9_START:
            return "ani_story_ep9_start";
        default:
            return {};
    }
}

std::string_view StoryManager::StepName(Episode step) {
    static constexpr std::array<std::string_view, 20> kNames = {
        "START",     "EP1_START", "EP1_END",   "EP2_START", "EP2_END",   "EP3_START", "EP3_END",
        "EP4_START", "EP4_END",   "EP5_START", "EP5_END",   "EP6_START", "EP6_END",   "EP7_START",
        "EP7_END",   "EP8_START", "EP8_END",   "EP9_START", "EP9_END",   "END"};
    // START is -1, so the shift makes it index 0 and END, 18, index 19, the last name.
    const int i = static_cast<int>(step) - static_cast<int>(Episode::START);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)]
                                                         : std::string_view("?");
}

void StoryManager::Awake() {
    singleton = this;
    // The clips call these on the object they play on, which is this one.
    ExposeMessage("AnimationFinish", &StoryManager::AnimationFinish);
    ExposeMessage("EnableTextScript", &StoryManager::EnableTextScript);
    ExposeMessage("DisableTextScript", &StoryManager::DisableTextScript);
    ExposeMessage("TextScript", &StoryManager::TextScript);

    // The nine episode sets, the first burst and tween, the white cover's fade.
    const bool list_objEP_nine = list_objEP.size() == 9;
    const bool list_partiels_0 = !list_partiels.empty() && list_partiels[0];
    const bool list_tweens_0 = !list_tweens.empty() && list_tweens[0];
    const bool sp_white_alpha = sp_white && sp_white->gameObject()->GetComponent<engine::TweenAlpha>();
    const bool obj_auto_both = obj_auto[0] && obj_auto[1];
    RequireReferences({ENGINE_REF(ani_story), ENGINE_REF(list_objEP_nine), ENGINE_REF(list_partiels_0),
                       ENGINE_REF(list_tweens_0), ENGINE_REF(sp_white), ENGINE_REF(sp_white_alpha),
                       ENGINE_REF(sp_black), ENGINE_REF(obj_skip), ENGINE_REF(obj_next),
                       ENGINE_REF(obj_auto_both), ENGINE_REF(stroyText)});
}

void StoryManager::Start() {
    StartRoutine(coStart());
}

void StoryManager::OnDestroy() {
    // Another instance may have taken the slot since, and its entry must stay.
    if (singleton.get() == this)
        singleton = nullptr;
}

engine::Routine StoryManager::coStart() {
    if (GLOBAL::eFlowState == ED::FlowState::None) {
        // Launched on its own: nothing before this scene loaded the game.
        co_await GameFlow::Get().coStartAlone();
    }
    GLOBAL::eFlowState = ED::FlowState::Story;
    // The captions are set up before Init, whose first clip can already send caption messages.
    if (stroyText)
        stroyText->setUp();
    Init();
    SetActive(obj_next, false);
    SetActive(obj_auto[0], true);
    SetActive(obj_auto[1], false);
    // isAuto begins false, so this toggle turns automatic play on. With the first clip running no
    // countdown starts here; AnimationFinish starts it.
    SetAuto();
    GLOBAL::bIsSceneMove = false;
}

void StoryManager::SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

void StoryManager::Init() {
    ep = Episode::START;
    if (sp_white)
        sp_white->SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    if (sp_black)
        sp_black->SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
    isPlay = false;
    for (auto& set : list_objEP)
        SetActive(set, false);
    NextEpisode();
    SoundMgr::Instance()->setPlay_FX(ED::SoundType::BGM_Story, 1.f, true);
}

void StoryManager::ShowEpisodeSet(int index) {
    if (index >= 0 && index < static_cast<int>(list_objEP.size()))
        SetActive(list_objEP[static_cast<size_t>(index)], true);
}

void StoryManager::NextEpisode() {
    if (isPlay || isNextScene)
        return;
    SetActive(obj_next, false);
    isPlay = true;
    ep = static_cast<Episode>(static_cast<int>(ep) + 1);
    // The first opening shows the first set; later sets come on at the end of
    // the episode before.
    if (ep == Episode::EP1_START)
        ShowEpisodeSet(0);
    if (ep == Episode::EP9_END) {
        // Nothing answers a press from here on, so nothing offers one over the white.
        HideControls();
        StartLeaving(true);
        return;
    }
    const std::string_view clip = ClipName(ep);
    if (clip.empty()) {
        AnimationFinish();
        return;
    }
    if (!ani_story || !ani_story->Play(clip)) {
        // Without its clip the step would wait for an end that never comes.
        engine::Debug::LogError("StoryManager: the clip \"{}\" cannot play", clip);
        AnimationFinish();
    }
}

void StoryManager::AnimationFinish() {
    // A skip does not stop the clip, so its closing message can still arrive while the scene
    // fades.
    if (isNextScene)
        return;
    isPlay = false;
    SetActive(obj_next, !isAuto);
    if (IsEpisodeEnd(ep)) {
        // EP3_END is 5, so episode is 3: the set at index 2 goes off and the one at index 3, the
        // fourth episode's, comes on.
        const int episode = (static_cast<int>(ep) + 1) / 2;  // 1 … 8
        SetActive(list_objEP.size() >= static_cast<size_t>(episode)
                      ? list_objEP[static_cast<size_t>(episode - 1)]
                      : engine::Ref<engine::GameObject>(),
                  false);
        ShowEpisodeSet(episode);
        // Gets through only because isPlay was cleared above. It also hides the next button again,
        // which manual mode has just switched on.
        NextEpisode();
        return;
    }
    if (ep == Episode::EP1_START) {
        if (!list_tweens.empty() && list_tweens[0])
            list_tweens[0]->PlayForward();
        if (!list_partiels.empty() && list_partiels[0])
            list_partiels[0]->Play();
    }
    if (isAuto) {
        StopRoutine(cor_auto);
        cor_auto = StartRoutine(AutoNext());
    }
}

engine::Routine StoryManager::AutoNext() {
    float elapsed = 0.f;
    for (;;) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        if (elapsed >= kAutoDelay)
            break;
    }
    // Emptied before the call: a step without a clip comes back through AnimationFinish, which
    // stops cor_auto and stores a new countdown there. With the old handle still in place the
    // routine would stop itself, and emptying it afterwards would lose the new one.
    cor_auto = engine::RoutineHandle();
    NextEpisode();
}

void StoryManager::SetAuto() {
    if (isNextScene)
        return;
    SetActive(obj_next, false);
    isAuto = !isAuto;
    SetActive(obj_auto[1], isAuto);
    SetActive(obj_auto[0], !isAuto);
    if (!isAuto) {
        // A handle here means a countdown was running, so the clip is over and the next button
        // must come on now. During a clip it stays hidden until AnimationFinish shows it.
        if (cor_auto) {
            StopRoutine(cor_auto);
            cor_auto = engine::RoutineHandle();
            SetActive(obj_next, true);
        }
        return;
    }
    // Between clips the countdown starts anew at the full kAutoDelay; during a clip it is left to
    // AnimationFinish.
    if (!isPlay) {
        StopRoutine(cor_auto);
        cor_auto = StartRoutine(AutoNext());
    }
}

void StoryManager::Skip() {
    if (isNextScene)
        return;
    HideControls();
    GLOBAL::bIsSceneMove = true;
    StartLeaving(false);
}

void StoryManager::HideControls() {
    SetActive(obj_skip, false);
    SetActive(obj_next, false);
    SetActive(obj_auto[0], false);
    SetActive(obj_auto[1], false);
}

void StoryManager::StartLeaving(bool bIsLastEp) {
    // Marked at once, so nothing between the request and the routine's first
    // step can advance the tale.
    isNextScene = true;
    // When AutoNext itself led here the handle is already empty, so the routine does not stop
    // itself.
    StopRoutine(cor_auto);
    cor_auto = engine::RoutineHandle();
    m_coGoMain = StartRoutine(GoMain(bIsLastEp));
}

void StoryManager::EnableTextScript() {
    if (stroyText)
        stroyText->EnableText(true);
}

void StoryManager::DisableTextScript() {
    if (stroyText)
        stroyText->EnableText(false);
}

void StoryManager::TextScript(int index) {
    // The index comes from a clip, so it is checked at run time; the bound is also the size of
    // kCaptionTiming, which keeps the lookup below in range.
    if (index < 0 || index >= StoryText::kCaptionCount) {
        engine::Debug::LogError("StoryManager: a clip asks for caption {}, which does not exist", index);
        return;
    }
    if (stroyText) {
        const CaptionTiming& timing = kCaptionTiming[static_cast<size_t>(index)];
        stroyText->TypingText(index, timing.time, timing.add);
    }
}

// A skip waits 1.2 s and then changes the flow; the tale's end takes 1 + 2 + 0.5 = 3.5 s, with the
// last caption typed after the white fade has begun. isNextScene is set here too, for a caller
// that does not come through StartLeaving.
engine::Routine StoryManager::GoMain(bool m_isLastEp) {
    isNextScene = true;
    // The caption box lies over the scene; when the tale is skipped it fades
    // with the scene's white, instead of standing out alone on the white.
    float whiteFade = StoryText::kFadeOutTime;
    if (sp_white)
        if (auto* fade = sp_white->gameObject()->GetComponent<engine::TweenAlpha>()) {
            fade->PlayForward();
            // The caption takes the tween's own length, so both fades last equally long;
            // kFadeOutTime serves when there is no tween.
            whiteFade = fade->duration;
        }
    SoundMgr* sound = SoundMgr::Instance();
    if (!m_isLastEp) {
        if (stroyText)
            stroyText->FadeOut(whiteFade);
        sound->setStop_FX(ED::SoundType::BGM_Story, kMusicFade);
        co_await engine::Seconds(kSkipLeaveDelay);
    } else {
        co_await engine::Seconds(kLastCaptionDelay);
        if (stroyText)
            stroyText->TypingText(kLastCaption, kLastCaptionTime, false);
        co_await engine::Seconds(kLastCaptionTime);
        if (stroyText)
            stroyText->EnableText(false);
        sound->setStop_FX(ED::SoundType::BGM_Story, kMusicFade);
        co_await engine::Seconds(kMusicFade);
    }
    // Only a warning: the flow change is requested either way.
    if (!engine::SceneManager::HasScene("Main"))
        engine::Debug::LogWarning("StoryManager: the main scene \"Main\" is not part of this build yet");
    GameFlow::Get().setFlow(ED::FlowState::Main, nullptr);
}
