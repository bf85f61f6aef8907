#include <fmt/format.h>

#include <string>

#include "content/effects/EffectKit.h"
#include "content/play/InGameScene.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformInterpolation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/SpriteManager.h"
#include "game/play/ActorUnit.h"
#include "game/play/ParabolaMove.h"
#include "game/play/UnitAnimation.h"
#include "game/toolkit/LumpAnimation.h"

namespace content::play {

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kLayer = "Foreground";
constexpr float kBodyScale = 1.25f;

engine::SpriteRenderer* Renderer(GameObject* go, const std::string& sprite, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(SpriteManager::Instance()->GetSprite(sprite));
    sr->SetSortingLayerName(kLayer);
    sr->SetSortingOrder(order);
    return sr;
}

// A body part stepping through its frames over the body (all parts share the
// body's canvas, so they sit at the body's origin).
LumpAnimation* Part(const char* name, engine::Transform* parent, const std::string& frames, int last,
                    float fps, int order) {
    GameObject* go = GameObject::Create(name, parent);
    auto* la = go->AddComponent<LumpAnimation>();
    la->obj_sprite = Renderer(go, frames + "0", order);
    la->spriteName = frames;
    la->frameStart = 0;
    la->frameEnd = last;
    la->frameLate = fps;
    return la;
}

GameObject* BuildUnit(const std::string& look) {
    const std::string base = fmt::format("skyhop_{}", look);
    GameObject* root = GameObject::Create(base);
    root->SetTag("Player");

    // The visual root flies off on a fall; the collider and shadow stay.
    GameObject* visual = GameObject::Create("Root", root->transform());
    // Drawn a quarter larger than the atlas frames: at the scene's 0.8 the
    // hero would otherwise be barely a third of a box across. The collision
    // box is not scaled with it.
    GameObject* body = GameObject::Create("Body", visual->transform());
    body->transform()->SetLocalScale({kBodyScale, kBodyScale, 1.f});
    auto* bodySprite = Renderer(body, base + "_idle0", 10);
    auto* frames = body->AddComponent<SpriteAnimation>();
    frames->obj_sprite = bodySprite;
    frames->spriteName = base + "_idle";

    LumpAnimation* blink = Part("Blink", body->transform(), base + "_blink", 3, 14.f, 11);
    LumpAnimation* tail = Part("Tail", body->transform(), base + "_tail", 3, 10.f, 9);
    tail->SetPingpong(true);
    LumpAnimation* spit = Part("Spit", body->transform(), base + "_spit", 6, 14.f, 12);
    spit->SetLoop(false);
    LumpAnimation* feverA = Part("FeverSpitA", body->transform(), base + "_feverspit_a", 5, 14.f, 12);
    LumpAnimation* feverB = Part("FeverSpitB", body->transform(), base + "_feverspit_b", 5, 14.f, 12);

    namespace kit = content::effects::kit;
    kit::Burst stars;
    stars.sprite = "eff_spark_star";
    stars.count = 12;
    stars.speedMin = 3.f;
    stars.speedMax = 6.f;
    stars.sizeMin = 0.25f;
    stars.sizeMax = 0.45f;
    stars.shape = engine::ParticleShape::Circle;
    stars.radius = 0.3f;
    stars.randomRotation = true;
    stars.startColor = engine::Color::FromBytes(255, 240, 160);
    engine::ParticleSystem* failFx =
        kit::BurstObject("FailFx", visual->transform(), stars, {0.f, 1.1f, 0.f}, 20);
    kit::Burst flares;
    flares.sprite = "eff_spark_round";
    flares.count = 16;
    flares.lifeMin = 0.6f;
    flares.lifeMax = 1.0f;
    flares.speedMin = 1.f;
    flares.speedMax = 2.5f;
    flares.sizeMin = 0.15f;
    flares.sizeMax = 0.3f;
    flares.gravity = -1.5f;
    flares.shape = engine::ParticleShape::Circle;
    flares.radius = 0.5f;
    flares.startColor = engine::Color::FromBytes(255, 190, 90);
    engine::ParticleSystem* feverFx =
        kit::BurstObject("FeverFx", visual->transform(), flares, {0.f, 0.6f, 0.f}, 20);

    GameObject* shadow = GameObject::Create("Shadow", root->transform());
    shadow->transform()->SetLocalScale({kBodyScale, kBodyScale, 1.f});
    Renderer(shadow, "skyhop_shadow", 0);

    GameObject* col = GameObject::Create("Collider", root->transform());
    col->SetTag("Player");
    constexpr float kUnitScale = 0.8f;  // the scene sets it on the whole character
    col->transform()->SetLocalPosition({0.f, (kUnitColBottom + kUnitColSize * 0.5f) / kUnitScale, 0.f});
    auto* box = col->AddComponent<engine::BoxCollider2D>();
    box->SetSize({kUnitColSize, kUnitColSize});

    auto* anim = root->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // The clips are cut from the atlas the frame animations already search.
    if (auto atlas = SpriteManager::Instance()->GetAtlas("Unit Atlas"))
        UnitAnimation::AddHeroClips(*anim, *atlas, look, "Root/Body");

    auto* unitAnim = root->AddComponent<UnitAnimation>();
    unitAnim->ani_unit = anim;
    unitAnim->sa_body = frames;
    unitAnim->list_lump = {blink, tail};
    unitAnim->vomit = spit;
    unitAnim->vomit_fever = {feverA, feverB};
    unitAnim->list_particle = {failFx, feverFx};
    unitAnim->SetAniName(UnitAnimation::HeroAniNames());
    unitAnim->SetAniSpriteName(UnitAnimation::HeroAniSpriteNames(look));

    root->AddComponent<ParabolaMove>();
    // The jump moves the whole unit, the fail flight and the sink its visual.
    root->AddComponent<engine::TransformInterpolation>();
    visual->AddComponent<engine::TransformInterpolation>();
    auto* unit = root->AddComponent<ActorUnit>();
    unit->m_bxCol2D = box;
    unit->m_scrAnim = unitAnim;
    unit->m_trnRoot = visual->transform();
    unit->m_goShadow = shadow;
    return root;
}

}  // namespace

void RegisterUnitPrefabs() {
    // One resource per unit of the item table, named by its file name.
    for (const char* look : {"normal", "guts"})
        engine::Prefabs::Register(fmt::format("[Prefab]/skyhop_{}", look),
                                  [look] { return BuildUnit(look); });
}

}  // namespace content::play
