/*
 * Assembles the gift prefab: an animated body, a digit counter above it, a star burst, and one
 * coin with the circle it scatters over. The idle and open clips reach the parts by child path and
 * property name, so "Body" and "Count" in the clips must match the object names given in Build.
 * The clips undo each other: opening hides the count and fades the body, and the idle keys restore
 * both. Build finishes by handing the parts to RewardObjectController, which has to start the
 * animation and the burst, as neither plays by itself.
 */
#include <memory>
#include <string>
#include <vector>

#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TransformInterpolation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/RewardObjectController.h"
#include "game/screens/spriteFont.h"
#include "game/toolkit/MovePath.h"
#include "game/toolkit/SpriteAnimation.h"

namespace content::effects {

namespace {

using engine::AnimationClip;
using engine::FloatTrack;
using engine::KeyInterpolation;

// Where the gift's parts sit: the box stands on its pivot, 2.8 units tall.
constexpr float kGiftMiddle = 1.2f;
// Measured from the gift's pivot, so the count's origin sits 0.3 above the top of the 2.8 unit
// box.
constexpr float kCountHeight = 3.1f;

// A frame track for the body's sprite animation: `frames` frames at `fps`.
void FrameTrack(AnimationClip& clip, const std::string& set, int frames, float fps) {
    // A single key at time 0 selects the sprite set for the whole clip; the float track below then
    // steps through its frames.
    clip.textTracks.push_back({"Body", "SpriteAnimation.spriteName", {{0.f, set}}});
    FloatTrack track{"Body", "SpriteAnimation.frame", {}};
    // Four frames at 6 fps give keys at 0, 0.167, 0.333 and 0.5 s. Constant interpolation keeps
    // the frame number whole between keys.
    for (int i = 0; i < frames; ++i)
        track.curve.AddKey(engine::Keyframe(i / fps, static_cast<float>(i), KeyInterpolation::Constant));
    clip.floatTracks.push_back(std::move(track));
}

// Adds one float track to the clip. One key pins a property to a value, several keys animate it;
// the path is relative to the object that carries the Animation.
void Hold(AnimationClip& clip, const std::string& path, const std::string& property,
          const std::vector<std::pair<float, float>>& keys,
          KeyInterpolation interpolation = KeyInterpolation::Linear) {
    FloatTrack track{path, property, kit::Curve(keys, interpolation)};
    clip.floatTracks.push_back(std::move(track));
}

std::shared_ptr<AnimationClip> IdleClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = kGiftIdleClip;
    clip->wrapMode = engine::WrapMode::Loop;
    FrameTrack(*clip, "gift_idle", 4, 6.f);
    // Whatever the burst changed comes back with the idle.
    Hold(*clip, "Body", "SpriteRenderer.color.a", {{0.f, 1.f}}, KeyInterpolation::Constant);
    Hold(*clip, "Count", "active", {{0.f, 1.f}}, KeyInterpolation::Constant);
    // A slow bob, so the gift looks alive beside the stack.
    Hold(*clip, "Body", "localScale.y", {{0.f, 1.f}, {0.33f, 1.04f}, {0.67f, 1.f}},
         KeyInterpolation::EaseInOut);
    Hold(*clip, "Body", "localScale.x", {{0.f, 1.f}, {0.33f, 0.98f}, {0.67f, 1.f}},
         KeyInterpolation::EaseInOut);
    // Four frames at 6 fps: the last one starts at 0.5 s and gets its full sixth of a second
    // before the loop. The bob is back at scale 1 by then, so the wrap shows no jump.
    clip->SetLength(4.f / 6.f);
    return clip;
}

// The last of the five frames starts at 4/14 = 0.29 s and holds while the body stays opaque until
// 0.36 s, then fades out by 0.6 s. The clip ends with the body invisible and the count off, a
// state that lasts until the idle clip is played.
std::shared_ptr<AnimationClip> OpenClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = kGiftOpenClip;
    clip->wrapMode = engine::WrapMode::Once;
    FrameTrack(*clip, "gift_open", 5, 14.f);
    Hold(*clip, "Count", "active", {{0.f, 0.f}}, KeyInterpolation::Constant);
    Hold(*clip, "Body", "localScale.x", {{0.f, 1.f}, {0.12f, 1.15f}, {0.6f, 1.2f}});
    Hold(*clip, "Body", "localScale.y", {{0.f, 1.f}, {0.12f, 0.9f}, {0.25f, 1.1f}, {0.6f, 1.15f}});
    Hold(*clip, "Body", "SpriteRenderer.color.a", {{0.f, 1.f}, {0.36f, 1.f}, {0.6f, 0.f}});
    clip->SetLength(0.6f);
    return clip;
}

// One to four gold digits, centred above the gift; slot 0 is the rightmost.
void BuildCount(engine::Transform* parent, spriteFont& font) {
    // Builds a separate layout for each length from one to four digits, so a shorter number stays
    // centred without moving any slots. A fifth digit would need a new layout and a new case in
    // the switch.
    constexpr float kAdvance = 0.66f;
    font.m_eFontType = ED::FontType::num2;
    for (int digits = 1; digits <= 4; ++digits) {
        engine::GameObject* layout = engine::GameObject::Create("Digits" + std::to_string(digits), parent);
        std::vector<engine::Ref<engine::SpriteRenderer>> slots;
        for (int slot = 0; slot < digits; ++slot) {
            // Three digits put slots 0, 1 and 2 at x = 0.66, 0 and -0.66, so slot 0 holds the
            // units.
            const float x = ((digits - 1) * 0.5f - slot) * kAdvance;
            slots.emplace_back(kit::SpriteObject(("Slot" + std::to_string(slot)).c_str(), layout->transform(),
                                                 "", {x, 0.f, 0.f}, 12));
        }
        // Layouts are appended in order of length, so the one for n digits is at index n - 1.
        font.m_goType.emplace_back(layout);
        switch (digits) {
            case 1:
                font.m_sr01 = slots[0];
                break;
            case 2:
                font.m_sr02 = slots;
                break;
            case 3:
                font.m_sr03 = slots;
                break;
            default:
                font.m_sr04 = slots;
                break;
        }
        // All layouts start hidden; one has to be switched on for a number to show.
        layout->SetActive(false);
    }
}

engine::GameObject* Build() {
    engine::GameObject* root = engine::GameObject::Create("RewardObject");
    auto* gift = root->AddComponent<RewardObjectController>();

    engine::SpriteRenderer* body = kit::SpriteObject("Body", root->transform(), "gift_idle0", {}, 2);
    auto* frames = body->gameObject()->AddComponent<SpriteAnimation>();
    frames->obj_sprite = body;
    frames->spriteName = "gift_idle";

    auto* anim = root->AddComponent<engine::Animation>();
    anim->AddClip(IdleClip());
    anim->AddClip(OpenClip());
    anim->playAutomatically = false;

    engine::GameObject* count = engine::GameObject::Create("Count", root->transform());
    count->transform()->SetLocalPosition({0.f, kCountHeight, 0.f});
    count->transform()->SetLocalScale({0.8f, 0.8f, 1.f});
    auto* font = count->AddComponent<spriteFont>();
    BuildCount(count->transform(), *font);

    // The burst keeps the default of not looping, so ApplyBurst also turns playOnAwake off and the
    // stars wait for Play. They shrink to 0.4 of their size: a star of 0.5 ends at 0.2.
    kit::Burst burst;
    burst.sprite = "eff_spark_star";
    burst.count = 22;
    burst.lifeMin = 0.5f;
    burst.lifeMax = 0.9f;
    burst.speedMin = 4.f;
    burst.speedMax = 8.f;
    burst.sizeMin = 0.25f;
    burst.sizeMax = 0.5f;
    burst.gravity = 0.8f;
    burst.randomRotation = true;
    burst.spinMin = -300.f;
    burst.spinMax = 300.f;
    burst.startColor = engine::Color::FromBytes(255, 226, 120);
    burst.endColor = {1.f, 0.85f, 0.3f, 0.f};
    burst.grow = {{0.f, 1.f}, {1.f, 0.4f}};
    engine::ParticleSystem* explosion =
        kit::BurstObject("Explosion", root->transform(), burst, {0.f, kGiftMiddle, 0.f}, 4);

    // The coins scatter over this circle; it only gives their area, so it
    // stays switched off and no physics query ever meets it.
    engine::GameObject* area = engine::GameObject::Create("CoinArea", root->transform());
    area->transform()->SetLocalPosition({0.f, kGiftMiddle, 0.f});
    auto* circle = area->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(3.4f);
    area->SetActive(false);

    // Same offset as CoinArea, so a coin at this object's origin starts from the centre of the
    // scatter circle.
    engine::GameObject* coins = engine::GameObject::Create("Coins", root->transform());
    coins->transform()->SetLocalPosition({0.f, kGiftMiddle, 0.f});
    engine::SpriteRenderer* coin = kit::SpriteObject("Coin", coins->transform(), "gift_coin", {}, 3);
    coin->gameObject()->AddComponent<MovePath>();
    // Its flight runs in fixed steps.
    coin->gameObject()->AddComponent<engine::TransformInterpolation>();
    coin->gameObject()->SetActive(false);

    gift->ani_main = anim;
    gift->ptc_exp = explosion;
    gift->sf_count = font;
    // The list holds names, not clips, so each must equal the name its clip was given above; idle
    // comes first, open second.
    gift->list_aniName = {kGiftIdleClip, kGiftOpenClip};
    gift->origin_coin = coin->gameObject();
    gift->col_coin = circle;
    return root;
}

}  // namespace

void RegisterRewardObject() {
    engine::Prefabs::Register(kRewardObjectPath, Build);
}

}  // namespace content::effects
