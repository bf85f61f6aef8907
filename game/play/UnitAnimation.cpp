/*
 * Drives a unit's body clips and its small side animations as one state machine. SetAnimation
 * enters a state: it sets the side parts and particles, then plays the clip found at the state's
 * index in the name lists. An event at the end of a clip calls AnimationFinish, which moves on to
 * a follow-up state, counts an idle pass or clears isPlay; Update reads that count and flag to
 * slip the special idle in between normal ones. The static methods at the end build matching name
 * lists and clips from an atlas, and the clips must be added before a state can play them.
 */
#include "game/play/UnitAnimation.h"

#include <fmt/format.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteAtlas.h"
#include "game/toolkit/LumpAnimation.h"
#include "game/toolkit/SpriteAnimation.h"

namespace {

using UnitAni = UnitAnimation::UnitAni;

// Indexed by the numeric value of UnitAni, as is the frame table below, so the order of both must
// follow the enum. These names serve both as clip names and as the keys AddHeroClips looks up in
// the atlas.
constexpr std::array<std::string_view, UnitAnimation::kStateCount> kStateNames{
    "idle_normal",      "idle_ex",          "idle_fever",          "jump_normal",
    "jump_normal_loop", "jump_normal_down", "jump_normal_landing", "jump_ex",
    "jump_ex_loop",     "jump_ex_down",     "jump_ex_landing",     "landing_left",
    "landing_right",    "fail_left",        "fail_right",          "fall_left",
    "fall_left_loop",   "fall_right",       "fall_right_loop",
};

// The body frames of each state in the unit atlas: "skyhop_<look>_<this>".
constexpr std::array<std::string_view, UnitAnimation::kStateCount> kHeroFrames{
    "idle",           "special",    "fever",           "jump",
    "jumploop",       "down",       "landing",         "jump",
    "jumploop",       "down",       "landing",         "landing_left",
    "landing_right",  "fail_left",  "fail_right",      "fall_left",
    "fall_left_loop", "fall_right", "fall_right_loop",
};

// States that hold until something else sets a new one repeat their clip; the rest run once and
// report their end through AnimationFinish.
bool IsLooping(UnitAni state) {
    switch (state) {
        case UnitAni::idle_normal:
        case UnitAni::idle_fever:
        case UnitAni::jump_normal_loop:
        case UnitAni::jump_ex_loop:
        case UnitAni::fall_left_loop:
        case UnitAni::fall_right_loop:
            return true;
        default:
            return false;
    }
}

void SetObjectActive(const engine::Ref<LumpAnimation>& part, bool active) {
    if (LumpAnimation* la = part.get())
        la->gameObject()->SetActive(active);
}

}  // namespace

// Clip events find their handler by these strings. "AnimationFinish" must stay equal to the name
// AddHeroClips writes into its events, or the follow-up states would not start.
UnitAnimation::UnitAnimation() {
    ExposeMessage("AnimationFinish", &UnitAnimation::AnimationFinish);
    ExposeMessage("IdleNormalStart", &UnitAnimation::IdleNormalStart);
    ExposeMessage("IdleNormalFinish", &UnitAnimation::IdleNormalFinish);
}

void UnitAnimation::Start() {
    Init();
}

void UnitAnimation::Init() {
    // Set before the random timing, since entering the idle already switches the parts on and
    // RandomLumpPlay then spreads them out.
    SetAnimation(UnitAni::idle_normal);
    RandomLumpPlay();
}

void UnitAnimation::Update() {
    // Entering any state zeroes idleCount, so this fires once per wait. It also sets isPlay, so
    // the check below cannot end the special idle in the same frame; that waits for the clip's own
    // finish.
    if (idleCount > kIdleCountForEx)
        SetAnimation(UnitAni::idle_ex);
    if (_unitAni == UnitAni::idle_ex && !isPlay)
        SetAnimation(UnitAni::idle_normal);
}

// Entering a state anew, even the current one, restarts the idle count and asks for the clip
// again. The side parts are handled first, by group: the normal and fever idles start them, most
// other states stop them.
void UnitAnimation::SetAnimation(UnitAni m_ani) {
    idleCount = 0;
    switch (m_ani) {
        case UnitAni::idle_normal:
            IdleNormalStart();
            SetObjectActive(vomit, true);
            setActive_FeverSpit(false);
            if (engine::ParticleSystem* ps = list_particle[1].get())
                ps->Stop();
            break;
        case UnitAni::idle_ex:
            // The other parts keep running from the idle before; only this one plays a single pass
            // alongside the body.
            if (LumpAnimation* la = vomit.get())
                la->PlayOnce();
            break;
        case UnitAni::idle_fever:
            IdleNormalStart();
            SetObjectActive(vomit, false);
            setActive_FeverSpit(true);
            if (engine::ParticleSystem* ps = list_particle[1].get())
                ps->Play();
            break;
        // Leaves the parts as the state before left them; the normal idle that follows the landing
        // starts them again.
        case UnitAni::jump_normal_landing:
            break;
        case UnitAni::fail_left:
        case UnitAni::fail_right:
            IdleNormalFinish();
            if (engine::ParticleSystem* ps = list_particle[0].get())
                ps->Play();
            break;
        default:
            IdleNormalFinish();
            break;
    }
    if (SpriteAnimation* body = sa_body.get())
        body->spriteName = NameOf(list_aniSpriteName, m_ani);
    // A unit whose lists miss the state keeps its current clip rather than
    // stopping on a name it does not have.
    const std::string& clip = NameOf(list_aniName, m_ani);
    if (engine::Animation* anim = ani_unit.get(); anim && !clip.empty())
        anim->Play(clip);
    _unitAni = m_ani;
    isPlay = true;
}

void UnitAnimation::AnimationFinish() {
    // The follow-ups are set here directly, not through the character, so
    // they neither switch the shadow nor turn an idle into the fever idle.
    switch (_unitAni) {
        // Each finished pass of the normal idle counts towards the special one. With a limit of 3,
        // say, the fourth pass makes the count 4 and the next Update switches.
        case UnitAni::idle_normal:
            idleCount += 1;
            break;
        case UnitAni::jump_normal:
            SetAnimation(UnitAni::jump_normal_loop);
            break;
        case UnitAni::jump_normal_landing:
            SetAnimation(UnitAni::idle_normal);
            break;
        case UnitAni::fall_left:
            SetAnimation(UnitAni::fall_left_loop);
            break;
        case UnitAni::fall_right:
            SetAnimation(UnitAni::fall_right_loop);
            break;
        default:
            // No follow-up here: the state stays until SetAnimation is called. Update acts on the
            // cleared flag only for the special idle.
            isPlay = false;
            break;
    }
}

// Goes straight to the animation instead of through SetAnimation, so a pause leaves the state, the
// idle count, the side parts and the particles as they are.
void UnitAnimation::setPause(bool bIsPause) {
    engine::Animation* anim = ani_unit.get();
    if (!anim)
        return;
    if (bIsPause) {
        anim->Stop();
        return;
    }
    const std::string& clip = NameOf(list_aniName, _unitAni);
    if (!clip.empty())
        anim->Play(clip);
}

void UnitAnimation::RandomLumpPlay() {
    float s = 0.f;
    for (const engine::Ref<LumpAnimation>& part : list_lump) {
        LumpAnimation* la = part.get();
        if (!la)
            continue;
        // The delays add up, so the parts start one after another rather than together: draws of
        // 0.5, 1.2 and 0.8 give delays of 0.5, 1.7 and 2.5. An empty entry is skipped and takes no
        // share of the delay.
        s += engine::Random::Range(0.2f, 2.f);
        la->delay = s;
        la->isPlay = true;
        la->loopTurm = engine::Random::Range(2.f, 5.f);
    }
}

void UnitAnimation::IdleNormalStart() {
    for (const engine::Ref<LumpAnimation>& part : list_lump)
        if (LumpAnimation* la = part.get())
            la->isPlay = true;
}

// Besides stopping the listed parts, this puts vomit back on its first frame, so it does not
// freeze halfway, and hides the fever parts, so leaving the fever idle for a jump clears them.
void UnitAnimation::IdleNormalFinish() {
    for (const engine::Ref<LumpAnimation>& part : list_lump)
        if (LumpAnimation* la = part.get())
            la->isPlay = false;
    if (LumpAnimation* la = vomit.get()) {
        la->isPlay = false;
        la->SetFrame(0);
    }
    setActive_FeverSpit(false);
}

void UnitAnimation::setActive_FeverSpit(bool bIsActive) {
    for (const engine::Ref<LumpAnimation>& part : vomit_fever)
        SetObjectActive(part, bIsActive);
}

const std::string& UnitAnimation::NameOf(const std::vector<std::string>& names, UnitAni state) {
    // Static because the method returns a reference, which must outlive the call when the list is
    // too short for the state.
    static const std::string none;
    const size_t i = static_cast<size_t>(state);
    return i < names.size() ? names[i] : none;
}

std::string_view UnitAnimation::StateName(UnitAni state) {
    const size_t i = static_cast<size_t>(state);
    return i < kStateNames.size() ? kStateNames[i] : std::string_view{"End"};
}

std::vector<std::string> UnitAnimation::HeroAniNames() {
    return {kStateNames.begin(), kStateNames.end()};
}

// One name per state, in state order. A look "a" gives "skyhop_a_idle" first; the normal and ex
// jumps share frames, so both give "skyhop_a_jump".
std::vector<std::string> UnitAnimation::HeroAniSpriteNames(std::string_view look) {
    std::vector<std::string> names;
    names.reserve(kHeroFrames.size());
    for (std::string_view frames : kHeroFrames)
        names.push_back(fmt::format("skyhop_{}_{}", look, frames));
    return names;
}

// Adds one clip per state that the atlas has frames for and returns how many states were left out;
// 0 means a full set. bodyPath must lead to the object whose SpriteAnimation frame the clips
// drive.
int UnitAnimation::AddHeroClips(engine::Animation& anim, const engine::SpriteAtlas& atlas,
                                std::string_view look, const std::string& bodyPath) {
    const std::string set = fmt::format("skyhop_{}", look);
    int missing = 0;
    for (int i = 0; i < kStateCount; ++i) {
        const auto state = static_cast<UnitAni>(i);
        const engine::SpriteAtlas::Animation* frames = atlas.GetAnimation(set, StateName(state));
        // Written as a negated comparison so that a NaN rate is refused along with zero and
        // negative ones; the times below divide by it.
        if (!frames || frames->frames.empty() || !(frames->fps > 0.f)) {
            ++missing;
            continue;
        }
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = std::string(StateName(state));
        clip->wrapMode = IsLooping(state) ? engine::WrapMode::Loop : engine::WrapMode::Once;
        engine::FloatTrack track;
        track.path = bodyPath;
        track.property = "SpriteAnimation.frame";
        const int count = static_cast<int>(frames->frames.size());
        // Each key holds its frame number until the next, as blending would pass through
        // fractional frames. Four frames at 8 fps give keys at 0, 0.125, 0.25 and 0.375 seconds.
        for (int f = 0; f < count; ++f)
            track.curve.AddKey(engine::Keyframe(static_cast<float>(f) / frames->fps, static_cast<float>(f),
                                                engine::KeyInterpolation::Constant));
        clip->floatTracks.push_back(std::move(track));
        // One frame's time past the last key, so the last frame shows as long as the others: 0.5
        // seconds in that example.
        const float length = static_cast<float>(count) / frames->fps;
        clip->SetLength(length);
        // Placed at the very end, so the follow-up state starts after the last frame has had its
        // time.
        clip->events.push_back(engine::AnimationEvent{length, "AnimationFinish", {}});
        anim.AddClip(std::move(clip));
    }
    return missing;
}
