/*
 * Adds the demo's moving objects to the scene: a hopping box, bubbles, a pulsing glow, a box that
 * changes skins, falling pieces and a sound. Most of the motion is set up once as data on engine
 * components, which then run by themselves. Two behaviours add the rest. One takes the event that
 * the hop clip raises at its top and answers with a burst from a particle system; the other
 * repeats a coroutine that drives a skeleton. The particle system is made before the box that
 * refers to it.
 */
#include "content/demo/RenderDemoMotion.h"

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

namespace {
using namespace engine;

// Bursts its sparkles whenever the hop clip reaches the top of its arc.
class HopSparkles : public Behaviour {
public:
    // The name must match the one on the clip's event, since that string is the link between the
    // two.
    HopSparkles() { ExposeMessage("OnHopTop", &HopSparkles::OnHopTop); }
    Ref<ParticleSystem> m_sparkles;
    void OnHopTop() {
        if (m_sparkles)
            m_sparkles->Emit(12);
    }
};

// Walks the box through the four colours, landing on each one.
class SkinCycler : public Behaviour {
public:
    Ref<SkeletonAnimation> m_skeleton;
    // Seconds per skin, shared by the landing and the idle after it; a landing longer than this is
    // cut off by the next one.
    float m_interval = 1.2f;
    void Start() override { StartRoutine(Cycle()); }

private:
    Routine Cycle() {
        const char* skins[] = {"cubelet1_normal", "cubelet2_puzzle", "cubelet3_normal", "cubelet4_puzzle"};
        const char* landings[] = {"landing_left", "landing_perfect", "landing_right", "crash_left"};
        // The index runs 0, 1, 2, 3, 0; both arrays need one entry for each value.
        for (int i = 0;; i = (i + 1) % 4) {
            if (m_skeleton) {
                m_skeleton->SetSkin(skins[i]);
                m_skeleton->SetAnimation(0, landings[i], false);
                m_skeleton->AddAnimation(0, "idle", true);
            }
            // Stays outside the check: it is the loop's only pause, and with no skeleton set the
            // loop would otherwise spin without giving control back.
            co_await Seconds(m_interval);
        }
    }
};

std::shared_ptr<AnimationClip> HopClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "DemoHop";
    clip->wrapMode = WrapMode::Loop;
    clip->SetLength(1.6f);
    // The first and last keys hold the same value in both tracks, so the loop restarts without a
    // jump: the height goes -1.2, 0.6, -1.2 and the alpha 1, 0.55, 1.
    clip->floatTracks.push_back({"", "localPosition.y",
                                 AnimationCurve({{0.f, -1.2f, KeyInterpolation::EaseOut},
                                                 {0.8f, 0.6f, KeyInterpolation::EaseIn},
                                                 {1.6f, -1.2f}})});
    clip->floatTracks.push_back(
        {"", "SpriteRenderer.color.a", AnimationCurve({{0.f, 1.f}, {0.8f, 0.55f}, {1.6f, 1.f}})});
    // Tied by hand to the middle keys at 0.8; if the top of the arc moves, move this too.
    clip->events.push_back({0.8f, "OnHopTop", {}});
    return clip;
}

// Hides the engine's type of the same name, so the parameter has to spell out engine::Sprite.
SpriteRenderer* Sprite(GameObject* go, std::shared_ptr<engine::Sprite> sprite, const char* layer, int order) {
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
}

}  // namespace

void BuildRenderDemoMotion() {
    auto boxes = SpriteAtlas::Load("[Atlas]/Atlas_Box");
    auto effects = SpriteAtlas::Load("Atlas/Effect Atlas");
    auto background = SpriteAtlas::Load("Atlas/Background Atlas");
    auto find = [](const std::shared_ptr<SpriteAtlas>& a, const char* n) {
        return a ? a->GetSprite(n) : nullptr;
    };

    // Sparkles that the hop's event bursts; they drift and fade.
    GameObject* sparkGo = GameObject::Create("Hop Sparkles");
    // Sits where the box is at the top of its hop, x 0.6 and y 0.6. Being a separate object, it
    // does not follow the box down.
    sparkGo->transform()->SetLocalPosition({0.6f, 0.6f, 0.f});
    auto* sparkles = sparkGo->AddComponent<ParticleSystem>();
    sparkles->sprite = find(effects, "eff_spark_star");
    sparkles->SetSortingLayerName("Effect");
    sparkles->SetSortingOrder(5);
    sparkles->playOnAwake = false;
    // No particles come by themselves; the burst from the hop event is the only source.
    sparkles->rateOverTime = 0.f;
    sparkles->shape = ParticleShape::Point;
    sparkles->startSpeedMin = 1.5f;
    sparkles->startSpeedMax = 3.f;
    sparkles->startSizeMin = 0.25f;
    sparkles->startSizeMax = 0.5f;
    sparkles->startLifetimeMin = 0.6f;
    sparkles->startLifetimeMax = 1.f;
    sparkles->angularVelocityMin = -180.f;
    sparkles->angularVelocityMax = 180.f;
    sparkles->gravityModifier = 0.2f;
    sparkles->SetStartColor(Color::FromBytes(255, 230, 120));
    sparkles->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);

    // The hopping box: its clip moves it, fades it and raises the event.
    GameObject* hopper = GameObject::Create("Hopping Box");
    hopper->transform()->SetLocalPosition({0.6f, -1.2f, 0.f});
    Sprite(hopper, find(boxes, "cubelet3_normal_idle_0"), "Default", 3);
    hopper->AddComponent<HopSparkles>()->m_sparkles = sparkles;
    auto* anim = hopper->AddComponent<Animation>();
    anim->AddClip(HopClip());

    // Bubbles rising from the sea, all the time.
    GameObject* bubbleGo = GameObject::Create("Sea Bubbles");
    bubbleGo->transform()->SetLocalPosition({0.f, -6.2f, 0.f});
    auto* bubbles = bubbleGo->AddComponent<ParticleSystem>();
    bubbles->sprite = find(effects, "eff_spark_round");
    bubbles->SetSortingLayerName("Background");
    bubbles->SetSortingOrder(5);
    bubbles->looping = true;
    bubbles->duration = 2.f;
    // 14 a second, each living at most 2.5 seconds, keeps no more than about 35 bubbles alive at
    // once.
    bubbles->rateOverTime = 14.f;
    bubbles->shape = ParticleShape::Cone;
    bubbles->radius = 4.5f;
    bubbles->angle = 12.f;
    bubbles->startSpeedMin = 0.6f;
    bubbles->startSpeedMax = 1.4f;
    bubbles->startSizeMin = 0.12f;
    bubbles->startSizeMax = 0.3f;
    bubbles->startLifetimeMin = 1.5f;
    bubbles->startLifetimeMax = 2.5f;
    bubbles->colorOverLifetimeStart = Color(1.f, 1.f, 1.f, 0.8f);
    bubbles->colorOverLifetimeEnd = Color(1.f, 1.f, 1.f, 0.f);
    bubbles->sizeOverLifetime = AnimationCurve::Linear(0.f, 0.6f, 1.f, 1.4f);

    // The sun breathes: a scale tween going back and forth for ever.
    GameObject* sunPulse = GameObject::Create("Sun Glow");
    sunPulse->transform()->SetLocalPosition({3.3f, 7.6f, 3.5f});
    Sprite(sunPulse, find(effects, "eff_piece_glow"), "Background", 0)->SetAlpha(0.6f);
    auto* pulse = sunPulse->AddComponent<TweenScale>();
    pulse->from = {0.9f, 0.9f, 1.f};
    pulse->to = {1.25f, 1.25f, 1.f};
    // One way; there and back takes 2.8 seconds.
    pulse->duration = 1.4f;
    pulse->style = TweenStyle::PingPong;
    pulse->curve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);

    // A box showing its skins and landings one after another.
    GameObject* skinBox = GameObject::Create("Skin Box");
    skinBox->transform()->SetLocalPosition({2.6f, -3.4f, 0.f});
    Sprite(skinBox, nullptr, "Default", 2);
    auto* skeleton = skinBox->AddComponent<SkeletonAnimation>();
    skeleton->SetAtlas(boxes);
    // The cycler's first skin as well, so its first step changes no colour.
    skeleton->SetSkin("cubelet1_normal");
    skeleton->SetAnimation(0, "idle", true);
    skinBox->AddComponent<SkinCycler>()->m_skeleton = skeleton;

    // A shelf and the best-score pieces tumbling onto it.
    GameObject* floor = GameObject::Create("Shelf");
    floor->transform()->SetLocalPosition({-2.4f, 4.6f, 0.f});
    // Centred at y 4.6 and 0.2 high, so the pieces fall onto a surface at 4.7 that runs from x
    // -4.2 to -0.6. It has no rigid body, so it stays put.
    floor->AddComponent<BoxCollider2D>()->SetSize({3.6f, 0.2f});
    Sprite(floor, find(background, "bg_island_far"), "Default", 1);
    const char* pieces[] = {"eff_bestscore_piece1", "eff_bestscore_piece2", "eff_bestscore_piece3",
                            "eff_bestscore_piece4", "eff_bestscore_piece5", "eff_bestscore_piece6"};
    for (int i = 0; i < 6; ++i) {
        GameObject* p = GameObject::Create("Piece " + std::to_string(i + 1));
        // x runs from -3.6 to -1.35, within the shelf's width; the heights repeat 7.0, 7.4, 7.8,
        // so neighbours do not start level.
        p->transform()->SetLocalPosition({-3.6f + 0.45f * i, 7.0f + 0.4f * (i % 3), 0.f});
        p->transform()->SetLocalEulerAngles({0.f, 0.f, 25.f * i});
        Sprite(p, find(effects, pieces[i]), "Effect", 2);
        p->AddComponent<BoxCollider2D>()->SetSize({0.35f, 0.35f});
        auto* body = p->AddComponent<Rigidbody2D>();
        body->SetAngularVelocity(i % 2 ? 240.f : -200.f);
    }

    // The sea, looping under everything.
    GameObject* sea = GameObject::Create("Sea Sound");
    auto* source = sea->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load("[Sound]/Main_Wave"));
    source->SetLoop(true);
    source->SetVolume(0.6f);
    source->SetPlayOnAwake(true);
}

}  // namespace content
