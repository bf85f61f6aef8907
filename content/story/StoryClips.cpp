// The tale's clips. Each animates the episode set that is showing while it
// plays (the clip names follow the steps that play them, so "ani_story_ep5_start"
// is the end of the cosy evening of episode 4), calls for its captions and
// ends by calling AnimationFinish.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/story/StoryScene.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"

namespace content::story {

namespace {

using engine::Keyframe;
using engine::KeyInterpolation;
constexpr KeyInterpolation Lin = KeyInterpolation::Linear;
constexpr KeyInterpolation In = KeyInterpolation::EaseIn;
constexpr KeyInterpolation Out = KeyInterpolation::EaseOut;
constexpr KeyInterpolation Smooth = KeyInterpolation::EaseInOut;
constexpr KeyInterpolation Hold = KeyInterpolation::Constant;

// Keys are gathered per (path, property) in any order and sorted when the
// clip is made, so a motion can be written as the moments it is made of.
class Clip {
public:
    Clip(const char* name, float length) : m_length(length) {
        m_clip = std::make_shared<engine::AnimationClip>();
        m_clip->name = name;
        m_clip->wrapMode = engine::WrapMode::Once;
        m_clip->SetLength(length);
    }

    Clip& Key(const std::string& path, const char* property, float t, float v, KeyInterpolation e = Lin) {
        m_keys[{path, property}].push_back(Keyframe(t, v, e));
        return *this;
    }
    Clip& X(const std::string& p, float t, float v, KeyInterpolation e = Lin) {
        return Key(p, "localPosition.x", t, v, e);
    }
    Clip& Y(const std::string& p, float t, float v, KeyInterpolation e = Lin) {
        return Key(p, "localPosition.y", t, v, e);
    }
    Clip& Rot(const std::string& p, float t, float v, KeyInterpolation e = Lin) {
        return Key(p, "localEulerAngles.z", t, v, e);
    }
    Clip& Scale(const std::string& p, float t, float sx, float sy, KeyInterpolation e = Lin) {
        Key(p, "localScale.x", t, sx, e);
        return Key(p, "localScale.y", t, sy, e);
    }
    Clip& Uniform(const std::string& p, float t, float s, KeyInterpolation e = Lin) {
        return Scale(p, t, s, s, e);
    }
    Clip& Alpha(const std::string& p, float t, float a, KeyInterpolation e = Lin) {
        return Key(p, "SpriteRenderer.color.a", t, a, e);
    }
    Clip& Active(const std::string& p, float t, bool on) { return Key(p, "active", t, on ? 1.f : 0.f, Hold); }

    // A drop from `fromY` to `toY` that lands at `land`, squashes and settles;
    // `s` is the figure's resting scale.
    Clip& Drop(const std::string& p, float start, float land, float fromY, float toY, float s) {
        Y(p, 0.f, fromY, Hold).Y(p, start, fromY, In).Y(p, land, toY);
        return Squash(p, land, s).Uniform(p, 0.f, s, Hold).Scale(p, start, s * 0.9f, s * 1.12f, Hold);
    }
    // Squash on landing and stretch back.
    Clip& Squash(const std::string& p, float t, float s) {
        Scale(p, t - 0.06f, s * 0.9f, s * 1.12f);
        Scale(p, t, s * 1.22f, s * 0.76f, Out);
        Scale(p, t + 0.1f, s * 0.93f, s * 1.08f, Smooth);
        return Scale(p, t + 0.22f, s, s);
    }
    // A hop up by `height` between `t0` and `t1` from the resting y.
    Clip& Hop(const std::string& p, float t0, float t1, float y, float height) {
        Y(p, t0, y, Out).Y(p, (t0 + t1) * 0.5f, y + height, In).Y(p, t1, y);
        return *this;
    }
    // Pops a mark in: nothing, a little too big, then its size.
    Clip& Pop(const std::string& p, float t, float s = 1.f) {
        Uniform(p, 0.f, 0.f, Hold).Uniform(p, t, 0.f, Out);
        return Uniform(p, t + 0.14f, s * 1.25f, Smooth).Uniform(p, t + 0.26f, s);
    }
    Clip& Shake(const std::string& p, float t0, float t1, float x, float amount, float step = 0.05f) {
        X(p, t0, x);
        int i = 0;
        for (float t = t0 + step; t < t1; t += step, ++i)
            X(p, t, x + ((i % 2) ? -amount : amount));
        return X(p, t1, x);
    }

    Clip& Event(float t, const char* function) {
        m_clip->events.push_back({t, function, {}});
        return *this;
    }
    Clip& Event(float t, const char* function, int arg) {
        m_clip->events.push_back({t, function, engine::MessageArg(arg)});
        return *this;
    }
    Clip& Caption(float t, int index) { return Event(t, "TextScript", index); }
    Clip& ShowBox(float t) { return Event(t, "EnableTextScript"); }
    Clip& HideBox(float t) { return Event(t, "DisableTextScript"); }
    Clip& Sound(float t, StorySound s) { return Event(t, "PlaySound", static_cast<int>(s)); }
    Clip& Fx(float t, StoryParticle fx) { return Event(t, "PlayParticle", static_cast<int>(fx)); }

    std::shared_ptr<engine::AnimationClip> Make() {
        for (auto& [key, keys] : m_keys) {
            std::stable_sort(keys.begin(), keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            m_clip->floatTracks.push_back({key.first, key.second, engine::AnimationCurve(std::move(keys))});
        }
        m_keys.clear();
        // The story goes on when the clip is over: the last thing it does.
        m_clip->events.push_back({m_length, "AnimationFinish", {}});
        return m_clip;
    }

private:
    float m_length;
    std::shared_ptr<engine::AnimationClip> m_clip;
    std::map<std::pair<std::string, std::string>, std::vector<Keyframe>> m_keys;
};

// Where the figures of each set stand (their resting scale is in the scene).
constexpr float kCubeScale1 = 0.8f;
constexpr float kGround1 = -4.3f;
constexpr const char* kCubes[4] = {"Red", "Blue", "Yellow", "Purple"};

std::shared_ptr<engine::AnimationClip> Ep1Start() {
    // The four drop in one by one, each with its trait, then cheer together.
    Clip c("ani_story_ep1_start", 4.8f);
    c.ShowBox(0.f);
    c.Uniform("EP1/BG", 0.f, 1.08f).Uniform("EP1/BG", 4.8f, 1.02f);
    for (int i = 0; i < 4; ++i) {
        const std::string p = std::string("EP1/") + kCubes[i];
        const float start = 0.25f + 0.9f * i;
        const float land = start + 0.38f;
        c.Drop(p, start, land, 13.f, kGround1, kCubeScale1);
        c.Sound(land, kSndLand).Caption(land + 0.02f, i);
        c.Hop(p, 3.9f + 0.05f * i, 4.45f + 0.05f * i, kGround1, 1.1f);
        c.Squash(p, 4.45f + 0.05f * i, kCubeScale1);
    }
    c.Fx(1.15f, kFxDust1);
    c.Caption(3.9f, 4).Sound(3.9f, kSndHop);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep1End() {
    // They bounce off to the right, one after another.
    Clip c("ani_story_ep1_end", 1.4f);
    c.HideBox(0.f).Sound(0.05f, kSndHop);
    const float xs[4] = {-3.3f, -1.1f, 1.1f, 3.3f};
    for (int i = 0; i < 4; ++i) {
        const std::string p = std::string("EP1/") + kCubes[3 - i];
        const float t0 = 0.1f * i;
        c.X(p, t0, xs[3 - i], In).X(p, t0 + 0.9f, xs[3 - i] + 10.f);
        c.Hop(p, t0, t0 + 0.45f, kGround1, 1.4f).Hop(p, t0 + 0.45f, t0 + 0.9f, kGround1, 1.f);
    }
    c.Uniform("EP1/Heart", 0.f, 1.f, In).Uniform("EP1/Heart", 0.3f, 0.f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep2Start() {
    // A stranger hops in from the right; the four stare.
    Clip c("ani_story_ep2_start", 2.8f);
    c.X("EP2/Hero", 0.f, 7.f, Lin).X("EP2/Hero", 1.2f, 2.6f);
    for (int i = 0; i < 3; ++i)
        c.Hop("EP2/Hero", 0.4f * i, 0.4f * (i + 1), -4.6f, 0.9f);
    c.Sound(0.f, kSndHop).Sound(0.4f, kSndHop).Sound(0.8f, kSndHop);
    c.Scale("EP2/Hero", 0.f, -1.3f, 1.3f);
    c.Scale("EP2/Hero", 1.14f, -1.17f, 1.46f).Scale("EP2/Hero", 1.2f, -1.6f, 0.99f, Out);
    c.Scale("EP2/Hero", 1.3f, -1.2f, 1.4f, Smooth).Scale("EP2/Hero", 1.42f, -1.3f, 1.3f);
    for (int i = 0; i < 4; ++i) {
        const std::string p = std::string("EP2/") + kCubes[i];
        c.Scale(p, 0.f, 0.62f, 0.62f).Scale(p, 1.3f + 0.06f * i, 0.62f, 0.62f, Out);
        c.Scale(p, 1.42f + 0.06f * i, 0.55f, 0.72f, Smooth).Scale(p, 1.6f + 0.06f * i, 0.62f, 0.62f);
    }
    c.Pop("EP2/Question", 1.5f).Pop("EP2/Exclaim", 1.75f);
    c.Sound(1.5f, kSndBump);
    c.ShowBox(1.55f).Caption(1.6f, 5);
    c.X("EP2/BG", 0.f, 0.25f).X("EP2/BG", 2.8f, -0.2f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> WhiteFadeIn() {
    // The meadow is washed out in white, and the white carries into the road.
    Clip c("ani_story_white_fadeIn", 1.2f);
    c.HideBox(0.f);
    c.Alpha("White", 0.f, 0.f, In).Alpha("White", 1.1f, 1.f);
    c.Hop("EP2/Hero", 0.1f, 0.6f, -4.6f, 1.6f);
    c.Sound(0.1f, kSndHop);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep3Start() {
    // Out of the white they pile up into a stack, and the stranger hops on top.
    Clip c("ani_story_ep3_start", 3.2f);
    c.Alpha("White", 0.f, 1.f, Out).Alpha("White", 0.6f, 0.f);
    const float ys[4] = {-5.6f, -4.48f, -3.36f, -2.24f};
    for (int i = 0; i < 4; ++i) {
        const std::string p = std::string("EP3/Stack/") + kCubes[i];
        const float start = 0.3f + 0.35f * i;
        c.Drop(p, start, start + 0.3f, 12.f, ys[i], 0.7f);
        c.Sound(start + 0.3f, kSndLand);
    }
    c.Drop("EP3/Stack/Hero", 1.9f, 2.25f, 12.f, -1.68f, 1.f).Sound(2.25f, kSndLand);
    c.Fx(2.25f, kFxSparkle9);
    c.ShowBox(2.3f).Caption(2.35f, 6);
    c.Uniform("EP3/BG", 0.f, 1.f).Uniform("EP3/BG", 3.2f, 1.05f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep3End() {
    // Off they go up the road, shrinking into the distance; the evening's
    // caption starts as the camp comes up.
    Clip c("ani_story_ep3_end", 1.8f);
    c.HideBox(0.f);
    c.Uniform("EP3/Stack", 0.f, 1.f, In).Uniform("EP3/Stack", 1.6f, 0.3f);
    c.X("EP3/Stack", 0.f, 0.f).X("EP3/Stack", 0.8f, 0.6f).X("EP3/Stack", 1.6f, 0.1f);
    for (int i = 0; i < 3; ++i) {
        const float t0 = 0.55f * i;
        c.Y("EP3/Stack", t0, 1.4f * i, Out).Y("EP3/Stack", t0 + 0.27f, 1.4f * i + 1.1f, In);
        c.Y("EP3/Stack", t0 + 0.55f, 1.4f * (i + 1));
        c.Sound(t0, kSndHop);
    }
    c.ShowBox(1.8f).Caption(1.8f, 7);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep4Uproar() {
    // The cosy evening ends in a scuffle: a shove, a bump, then all of them.
    Clip c("ani_story_ep5_start", 2.6f);
    c.HideBox(0.f);
    c.X("EP4/Purple", 0.f, 3.1f, Out).X("EP4/Purple", 0.35f, 2.1f, Smooth).X("EP4/Purple", 0.6f, 2.6f);
    c.X("EP4/Yellow", 0.f, 1.6f, Hold).X("EP4/Yellow", 0.35f, 1.6f, Out).X("EP4/Yellow", 0.6f, 0.7f);
    c.Squash("EP4/Yellow", 0.62f, 0.62f).Sound(0.35f, kSndBump);
    c.Pop("EP4/Anger", 0.5f);
    c.X("EP4/Blue", 0.f, -1.6f, Hold).X("EP4/Blue", 0.8f, -1.6f, Out).X("EP4/Blue", 1.05f, -0.6f);
    c.Rot("EP4/Red", 0.f, 0.f, Hold)
        .Rot("EP4/Red", 1.05f, 0.f, Out)
        .Rot("EP4/Red", 1.2f, 18.f)
        .Rot("EP4/Red", 1.4f, 0.f);
    c.Sound(1.05f, kSndBump);
    c.Y("EP4/Hero", 0.f, -3.9f, Hold)
        .Y("EP4/Hero", 1.0f, -3.9f, Out)
        .Y("EP4/Hero", 1.2f, -2.9f, In)
        .Y("EP4/Hero", 1.4f, -3.9f);
    c.Active("EP4/Zzz", 0.f, true).Active("EP4/Zzz", 1.f, false);
    // Everyone piles in: the figures vanish into the dust cloud.
    for (const char* who : {"Red", "Blue", "Yellow", "Purple", "Hero"})
        c.Active(std::string("EP4/") + who, 0.f, true).Active(std::string("EP4/") + who, 1.65f, false);
    c.Pop("EP4/Fight", 1.55f, 0.9f).Sound(1.6f, kSndBump).Sound(1.9f, kSndBump);
    c.Shake("EP4/Fight", 1.8f, 2.6f, 0.f, 0.18f);
    c.Alpha("EP4/Flash", 0.f, 0.f, Hold).Alpha("EP4/Flash", 1.55f, 0.7f, Out).Alpha("EP4/Flash", 1.8f, 0.f);
    c.ShowBox(2.6f).Caption(2.6f, 8);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep5Fusion() {
    // The scuffle spins faster and faster until it bursts in a flash.
    Clip c("ani_story_ep6_start", 2.6f);
    c.HideBox(0.f);
    c.Rot("EP5/Fight", 0.f, 0.f, In).Rot("EP5/Fight", 2.2f, -900.f);
    c.Uniform("EP5/Fight", 0.f, 1.f, In)
        .Uniform("EP5/Fight", 1.8f, 1.25f, In)
        .Uniform("EP5/Fight", 2.2f, 0.2f);
    c.Sound(0.3f, kSndBump).Sound(0.8f, kSndBump).Sound(1.2f, kSndBump).Sound(1.8f, kSndMagic);
    c.Alpha("EP5/Flash", 0.f, 0.f, Hold).Alpha("EP5/Flash", 1.8f, 0.f, In).Alpha("EP5/Flash", 2.3f, 1.f);
    c.ShowBox(2.6f).Caption(2.6f, 9);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep6Launch() {
    // The cubenet crouches, then blasts off into the sky.
    Clip c("ani_story_ep6_end", 2.2f);
    c.HideBox(0.f);
    c.Scale("EP6/Net", 0.f, 1.f, 1.f, Smooth).Scale("EP6/Net", 0.45f, 1.18f, 0.8f, Out);
    c.Scale("EP6/Net", 0.62f, 0.85f, 1.2f, Smooth).Scale("EP6/Net", 0.9f, 0.9f, 1.1f);
    c.Y("EP6/Net", 0.f, -1.f, Hold).Y("EP6/Net", 0.55f, -1.f, In).Y("EP6/Net", 1.6f, 16.f);
    c.Uniform("EP6/Net/Flame", 0.f, 0.f, Hold)
        .Uniform("EP6/Net/Flame", 0.45f, 0.f, Out)
        .Uniform("EP6/Net/Flame", 0.7f, 1.1f);
    c.Active("EP6/Speed", 0.f, false).Active("EP6/Speed", 0.6f, true);
    c.Y("EP6/Speed", 0.6f, 4.f).Y("EP6/Speed", 2.2f, -14.f);
    c.Sound(0.55f, kSndLaunch).Fx(0.55f, kFxSparkle6);
    c.Y("EP6/BG", 0.f, 0.f, In).Y("EP6/BG", 2.2f, -3.f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep7Start() {
    // The huge planet rises out of the dark as the cubenet flies in.
    Clip c("ani_story_ep7_start", 3.f);
    c.Y("EP7/View/Planet", 0.f, -19.f, Out).Y("EP7/View/Planet", 2.f, -8.f);
    c.X("EP7/View/Net", 0.f, -7.f, Out).X("EP7/View/Net", 1.5f, -1.6f);
    c.Y("EP7/View/Net", 0.f, 9.f, Out).Y("EP7/View/Net", 1.5f, 1.8f);
    c.Rot("EP7/View/Net", 0.f, -30.f, Out).Rot("EP7/View/Net", 1.5f, 0.f);
    c.Squash("EP7/View/Net", 1.8f, 0.5f).Pop("EP7/View/Exclaim", 1.8f).Sound(1.8f, kSndBump);
    c.ShowBox(1.85f).Caption(1.9f, 10);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep7End() {
    // The view dives towards the planet with the cubenet.
    Clip c("ani_story_ep7_end", 1.6f);
    c.HideBox(0.f).Sound(0.1f, kSndLaunch);
    c.Uniform("EP7/View", 0.f, 1.f, In).Uniform("EP7/View", 1.6f, 2.6f);
    c.Y("EP7/View", 0.f, 0.f, In).Y("EP7/View", 1.6f, 16.f);
    c.X("EP7/View/Net", 0.f, -1.6f, In).X("EP7/View/Net", 1.4f, 0.f);
    c.Y("EP7/View/Net", 0.f, 1.8f, In).Y("EP7/View/Net", 1.4f, -5.f);
    c.Uniform("EP7/View/Exclaim", 0.f, 1.f).Uniform("EP7/View/Exclaim", 0.2f, 0.f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep8Start() {
    // Into the glow of the atmosphere, flames licking at the cubenet.
    Clip c("ani_story_ep8_start", 2.6f);
    c.Y("EP8/Net", 0.f, 13.f, Out).Y("EP8/Net", 1.2f, 1.5f);
    c.Rot("EP8/Net", 0.f, 20.f, Out).Rot("EP8/Net", 1.2f, 0.f);
    c.Uniform("EP8/Net/Flame", 0.f, 0.6f).Uniform("EP8/Net/Flame", 1.2f, 1.f);
    c.Sound(0.1f, kSndFall);
    c.ShowBox(1.3f).Caption(1.35f, 11);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep8End() {
    // The heat and the shaking tear it apart; everything goes white.
    Clip c("ani_story_ep8_end", 2.8f);
    c.Caption(0.3f, 12);
    c.Shake("EP8/Net", 0.2f, 2.2f, 0.f, 0.22f, 0.04f);
    c.Rot("EP8/Net", 0.2f, 0.f)
        .Rot("EP8/Net", 0.6f, -8.f)
        .Rot("EP8/Net", 1.f, 9.f)
        .Rot("EP8/Net", 1.4f, -12.f);
    c.Rot("EP8/Net", 1.8f, 14.f).Rot("EP8/Net", 2.2f, 0.f);
    c.Uniform("EP8/Net/Flame", 0.f, 1.f).Uniform("EP8/Net/Flame", 2.f, 1.7f);
    for (int i = 0; i < 4; ++i) {
        const float t = 0.4f + 0.45f * i;
        c.Alpha("EP8/Flash", t, 0.f, Out)
            .Alpha("EP8/Flash", t + 0.1f, 0.55f, In)
            .Alpha("EP8/Flash", t + 0.35f, 0.f);
        c.Sound(t, kSndBump);
    }
    c.Fx(1.5f, kFxShards8).Fx(2.1f, kFxShards8);
    c.Uniform("EP8/Net/Body", 0.f, 1.f)
        .Uniform("EP8/Net/Body", 2.1f, 1.f, Out)
        .Uniform("EP8/Net/Body", 2.35f, 1.3f, In);
    c.Uniform("EP8/Net/Body", 2.5f, 0.f);
    c.Alpha("White", 0.f, 0.f, Hold).Alpha("White", 2.2f, 0.f, In).Alpha("White", 2.7f, 1.f);
    c.Sound(2.25f, kSndMagic);
    c.HideBox(2.3f);
    return c.Make();
}

std::shared_ptr<engine::AnimationClip> Ep9Start() {
    // Out of the clouds they fall back into cubelets and a hero, landing as
    // the game's first stack on the beach.
    Clip c("ani_story_ep9_start", 4.4f);
    c.Alpha("White", 0.f, 1.f, Out).Alpha("White", 0.7f, 0.f);
    c.ShowBox(0.5f).Caption(0.55f, 13);
    const float ys[4] = {-6.4f, -5.12f, -3.84f, -2.56f};
    for (int i = 0; i < 4; ++i) {
        const std::string p = std::string("EP9/Stack/") + kCubes[i];
        const float start = 0.6f + 0.4f * i;
        c.Drop(p, start, start + 0.36f, 12.f, ys[i], 0.8f).Rot(p, 0.f, 40.f * (i % 2 ? -1.f : 1.f), Out);
        c.Rot(p, start + 0.36f, 0.f);
        c.Sound(start + 0.36f, kSndLand);
    }
    c.Fx(0.96f, kFxDust9);
    c.Drop("EP9/Stack/Hero", 2.3f, 2.7f, 12.f, -1.92f, 1.f).Sound(2.7f, kSndSparkle).Fx(2.7f, kFxSparkle9);
    c.Caption(3.1f, 14);
    c.Y("EP9/Stack", 0.f, 0.f)
        .Y("EP9/Stack", 3.3f, 0.f, Out)
        .Y("EP9/Stack", 3.5f, 0.35f, In)
        .Y("EP9/Stack", 3.7f, 0.f);
    c.Y("EP9/BG", 0.f, 1.2f, Out).Y("EP9/BG", 2.6f, 0.f);
    return c.Make();
}

}  // namespace

std::vector<std::shared_ptr<engine::AnimationClip>> BuildStoryClips() {
    return {Ep1Start(),  Ep1End(),    Ep2Start(), WhiteFadeIn(), Ep3Start(), Ep3End(), Ep4Uproar(),
            Ep5Fusion(), Ep6Launch(), Ep7Start(), Ep7End(),      Ep8Start(), Ep8End(), Ep9Start()};
}

}  // namespace content::story
