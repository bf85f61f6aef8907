/*
 * Builds the Story scene in code: nine episode sets, the camera, two full-screen overlays, and the
 * caption and buttons. Build is the function the scene manager is given; it hangs the sets under
 * one root that also carries the clips, and hands StoryManager references to what it built. Small
 * helpers place pictures, figures, particles and looping tweens, and the episode functions combine
 * them. An fx vector passes through the sets that own triggered bursts, each filling fixed slots,
 * and then goes to AnimationEventTrigger. The sets have to be built before the episode list, the
 * cover cameras and that hand-over can be filled in.
 */
#include "content/story/StoryScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/ToolkitContent.h"
#include "content/effects/EffectKit.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewCover.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/GLOBAL.h"
#include "game/screens/StoryManager.h"
#include "game/screens/StoryText.h"
#include "game/screens/TextKey.h"
#include "game/toolkit/AnimationEventTrigger.h"

namespace content::story {

namespace {

using namespace engine;
namespace kit = content::effects::kit;

// The same name serves the atlas lookup for world sprites and the sprite lookup for the interface,
// so both halves of the scene draw from one atlas.
constexpr const char* kStoryAtlas = "Story Atlas";
constexpr const char* kLayer = "Default";
// Sorting orders inside a set: backdrop, far props, figures, marks, flashes;
// the two overlays above every set.
constexpr int kOrderBG = 0;
constexpr int kOrderProp = 10;
// The gaps between these bands leave room for small offsets. Figures run from 17 (the embers of
// the eighth set) to 28 (the dust of the ninth), which still lies between props at 10 and marks at
// 40.
constexpr int kOrderFigure = 20;
constexpr int kOrderMark = 40;
constexpr int kOrderFlash = 60;
constexpr int kOrderOverlay = 100;

// The default initialisers do the lookups at the moment an Atlases is constructed, so constructing
// one already needs the atlases to be loaded. Build makes one after setting the scene's atlas hold
// and passes it by reference to the sets.
struct Atlases {
    std::shared_ptr<SpriteAtlas> story = GLOBAL::getAtlasLoaded(kStoryAtlas);
    std::shared_ptr<SpriteAtlas> box = GLOBAL::getAtlasLoaded("Atlas_Box");
    std::shared_ptr<SpriteAtlas> unit = GLOBAL::getAtlasLoaded("Unit Atlas");
    std::shared_ptr<SpriteAtlas> effect = GLOBAL::getAtlasLoaded("Effect Atlas");
    std::shared_ptr<SpriteAtlas> background = GLOBAL::getAtlasLoaded("Background Atlas");
};

// Creates an empty object at a local position, scaled evenly in x and y while z stays 1. The name
// matters beyond debugging: clips refer to objects below the story root, such as "BG", so renaming
// a node means checking the clips too.
GameObject* Node(const char* name, Transform* parent, Vector3 at = {}, float scale = 1.f) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({scale, scale, 1.f});
    return go;
}

// Looks the sprite up by name in the story atlas only; pictures from another atlas, such as the
// clouds, call world::Place themselves.
SpriteRenderer* Picture(const Atlases& a, const char* name, Transform* parent, const char* sprite, Vector3 at,
                        int order, float scale = 1.f) {
    return world::Place(world::Find(a.story, sprite), name, at, kLayer, order, {scale, scale, 1.f}, parent);
}

// The set's backdrop, a little larger than the view so camera moves never
// show its edge. The clips move and zoom "BG"; the picture under it grows
// evenly with the view on a taller or wider screen, so it still covers it
// (its cover is given the story's camera once the sets are built).
void Backdrop(const Atlases& a, Transform* set, int episode) {
    const std::string sprite = "story_bg_ep" + std::to_string(episode);
    // The zoom of 1.12 sits on the outer node and the cover on the inner one, so a clip can
    // animate "BG" without fighting the cover over the same scale.
    GameObject* bg = Node("BG", set, {}, 1.12f);
    SpriteRenderer* picture = Picture(a, "Picture", bg->transform(), sprite.c_str(), {}, kOrderBG);
    picture->gameObject()->AddComponent<ViewCover>()->evenly = true;
}

// A figure that blinks and breathes on its own: a cubelet of the box atlas or
// the hero of the unit atlas.
GameObject* Figure(const std::shared_ptr<SpriteAtlas>& atlas, const char* name, Transform* parent,
                   const std::string& skin, const char* animation, Vector3 at, float scale, int order) {
    GameObject* go = Node(name, parent, at, scale);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSortingLayerName(kLayer);
    sr->SetSortingOrder(order);
    // The atlas is set first, then the skin, then the looping animation, since the skin and
    // animation names are meaningful only for the atlas they belong to.
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->SetAtlas(atlas);
    skeleton->SetSkin(skin);
    skeleton->SetAnimation(0, animation, true);
    return go;
}

// Object names for the four cubelets, in index order. The same index picks the skin in Cube, so
// reordering this list changes which name goes with which look.
constexpr const char* kCubes[4] = {"Red", "Blue", "Yellow", "Purple"};

// Turns a zero-based index into both a name and a one-based skin: i = 0 gives "Red" with
// "cubelet1_normal", i = 3 gives "Purple" with "cubelet4_normal". The index must stay within 0 to
// 3, as it is not checked.
GameObject* Cube(const Atlases& a, int i, Transform* parent, Vector3 at, float scale,
                 int order = kOrderFigure) {
    return Figure(a.box, kCubes[i], parent, "cubelet" + std::to_string(i + 1) + "_normal", "idle", at, scale,
                  order);
}

// The default order of 25 puts the hero in front of cubelets at 20 to 23; callers pass their own
// order where the hero has to stand behind or ride on something.
GameObject* Hero(const Atlases& a, Transform* parent, Vector3 at, float scale, int order = kOrderFigure + 5) {
    return Figure(a.unit, "Hero", parent, "skyhop_normal", "idle_normal", at, scale, order);
}

// The four cubelets and the hero waiting above the view, each bottom one
// drawn under the next, for a clip to drop them into a stack.
void FallingStack(const Atlases& a, Transform* set, float cubeScale) {
    GameObject* stack = Node("Stack", set);
    for (int i = 0; i < 4; ++i)
        Cube(a, i, stack->transform(), {0.f, 12.f, 0.f}, cubeScale, kOrderFigure + i);
    // The cubelets take orders 20 to 23 from bottom to top, so the hero at 26 is in front of the
    // whole stack. All five start at the same spot, and the stack exists only once a clip has
    // moved them apart.
    Hero(a, stack->transform(), {0.f, 12.f, 0.f}, 1.f, kOrderFigure + 6);
}

// Endless gentle motion for the sets to breathe while the tale waits.
template <typename T>
T* Loop(GameObject* go, float duration, float delay = 0.f) {
    // The tween is left enabled, and the caller still has to fill in from and to. T must be a
    // tween type with duration, delay, style and curve fields.
    auto* tween = go->AddComponent<T>();
    tween->duration = duration;
    tween->delay = delay;
    tween->style = TweenStyle::PingPong;
    tween->curve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    return tween;
}

// Reads the object's present local position as the lower end of the motion, so place the object
// before calling this. The tween then works from those stored ends; moving the object later does
// not shift them. A negative height would bob downwards.
void Bob(GameObject* go, float height, float duration, float delay = 0.f) {
    auto* t = Loop<TweenPosition>(go, duration, delay);
    t->from = go->transform()->localPosition();
    t->to = t->from + Vector3{0.f, height, 0.f};
}

// The tween sets absolute scales, so the scale the object was created with does not carry through:
// the glow in the fourth set is made at 3 but swings between 2.7 and 3.2.
void Pulse(GameObject* go, float from, float to, float duration) {
    auto* t = Loop<TweenScale>(go, duration);
    t->from = {from, from, 1.f};
    t->to = {to, to, 1.f};
}

// Swings evenly to both sides of upright, so 14 degrees means from -14 to +14, a full arc of 28.
// Any z rotation set beforehand is replaced, not added to.
void Sway(GameObject* go, float degrees, float duration) {
    auto* t = Loop<TweenRotation>(go, duration);
    t->from = {0.f, 0.f, -degrees};
    t->to = {0.f, 0.f, degrees};
}

// A tinted white sheet over a set, above its marks. It starts with alpha 0 whatever alpha the
// caller passes, so the colour gives only the tint and something else must raise the alpha to make
// it show.
SpriteRenderer* Flash(const Atlases& a, Transform* set, Color color) {
    SpriteRenderer* sr = Picture(a, "Flash", set, "story_white", {}, kOrderFlash, 80.f);
    // Stretched taller than wide to fill an upright view; this replaces the even scale of 80 given
    // above. The two overlays in Build use the same size.
    sr->transform()->SetLocalScale({80.f, 130.f, 1.f});
    color.a = 0.f;
    sr->SetColor(color);
    return sr;
}

// A cloud of the play background drifting across a set.
void Cloud(const Atlases& a, Transform* set, const char* sprite, Vector3 at, float scale, float drift) {
    SpriteRenderer* sr = world::Place(world::Find(a.background, sprite), "Cloud", at, kLayer, kOrderProp,
                                      {scale, scale, 1.f}, set);
    // The drift is relative to the starting point and its sign gives the direction: from x = 3.2 a
    // drift of -0.7 goes to 2.5 and back.
    auto* t = Loop<TweenPosition>(sr->gameObject(), 6.f);
    t->from = at;
    t->to = at + Vector3{drift, 0.f, 0.f};
}

// Every burst of the story spins freely and swells in before it fades: the
// shared part of their looks.
kit::Burst StoryBurst(kit::Burst look) {
    // The look is taken by value, changed and returned, so anything set here overrides what the
    // caller wrote for the same field. Put a value that differs between bursts in the caller's
    // initialiser, not here.
    look.spinMin = -180.f;
    look.spinMax = 180.f;
    look.randomRotation = true;
    // The angle concerns cone-shaped bursts and the box concerns box-shaped ones. Both are set on
    // every look so that a burst can choose its shape without repeating them; the dust and the
    // twinkles spread over the 10 by 1 box.
    look.angle = 60.f;
    look.box = {10.f, 1.f};
    // Keys are share of life and share of size. A confetti star of size 0.5 that lives 1.6 seconds
    // starts at 0.2, reaches 0.5 after 0.24 seconds and shrinks to 0.3 by its end.
    look.grow = {{0.f, 0.4f}, {0.15f, 1.f}, {1.f, 0.6f}};
    look.growInterpolation = KeyInterpolation::Linear;
    return look;
}

// The shortest particle of a story burst lives this share of the longest.
constexpr float kShortLife = 0.7f;

// Creates the emitter on its own node and applies the look first. The look carries only a sprite
// name, so the sprite itself is resolved here against the atlas passed in, which must contain that
// name.
ParticleSystem* Particles(const std::shared_ptr<SpriteAtlas>& atlas, const char* name, Transform* parent,
                          Vector3 at, const kit::Burst& look, int order) {
    GameObject* go = Node(name, parent, at);
    auto* ps = go->AddComponent<ParticleSystem>();
    kit::ApplyBurst(ps, look);
    ps->sprite = world::Find(atlas, look.sprite);
    ps->SetSortingLayerName(kLayer);
    ps->SetSortingOrder(order);
    return ps;
}

// Stars thrown in a cone and pulled back down by gravity. Lifetimes run from 1.6 * 0.7 = 1.12 to
// 1.6 seconds, so the burst thins out gradually instead of vanishing at once. The end colour has
// alpha 0, which gives the fade.
const kit::Burst kConfetti = StoryBurst({.sprite = "eff_spark_star",
                                         .count = 40,
                                         .lifeMin = 1.6f * kShortLife,
                                         .lifeMax = 1.6f,
                                         .speedMin = 5.f,
                                         .speedMax = 10.f,
                                         .sizeMin = 0.25f,
                                         .sizeMax = 0.5f,
                                         .gravity = 0.9f,
                                         .shape = ParticleShape::Cone,
                                         .radius = 0.5f,
                                         .startColor = Color::FromBytes(255, 232, 120),
                                         .endColor = Color::FromBytes(255, 140, 190, 0)});
const kit::Burst kDust = StoryBurst({.sprite = "eff_dust0",
                                     .count = 14,
                                     .lifeMin = 0.6f * kShortLife,
                                     .lifeMax = 0.6f,
                                     .speedMin = 1.5f,
                                     .speedMax = 3.5f,
                                     .sizeMin = 0.5f,
                                     .sizeMax = 0.9f,
                                     .gravity = 0.f,
                                     .shape = ParticleShape::Box,
                                     .radius = 0.f,
                                     .startColor = Color::FromBytes(255, 248, 230),
                                     .endColor = Color::FromBytes(255, 248, 230, 0)});
// Flies outwards from a circle with no gravity, so the sparks spread evenly in all directions.
// Shared by the sixth and ninth sets, so a change here shows in both.
const kit::Burst kSparkle = StoryBurst({.sprite = "eff_spark_round",
                                        .count = 30,
                                        .lifeMin = 1.f * kShortLife,
                                        .lifeMax = 1.f,
                                        .speedMin = 2.f,
                                        .speedMax = 6.f,
                                        .sizeMin = 0.2f,
                                        .sizeMax = 0.45f,
                                        .gravity = 0.f,
                                        .shape = ParticleShape::Circle,
                                        .radius = 0.6f,
                                        .startColor = Color::FromBytes(255, 246, 170),
                                        .endColor = Color::FromBytes(255, 200, 250, 0)});
// The fastest and heaviest of the shared bursts: high speeds with a gravity of 1.4 make the
// streaks fly out and then drop quickly.
const kit::Burst kShards = StoryBurst({.sprite = "eff_spark_streak",
                                       .count = 26,
                                       .lifeMin = 1.1f * kShortLife,
                                       .lifeMax = 1.1f,
                                       .speedMin = 6.f,
                                       .speedMax = 11.f,
                                       .sizeMin = 0.3f,
                                       .sizeMax = 0.7f,
                                       .gravity = 1.4f,
                                       .shape = ParticleShape::Circle,
                                       .radius = 0.8f,
                                       .startColor = Color::FromBytes(255, 170, 90),
                                       .endColor = Color::FromBytes(255, 80, 60, 0)});
// Unlike the bursts above, this one has a count of 0 and is looping with a rate, so it emits
// steadily instead of all at once. The slightly negative gravity lets the stars drift upwards.
const kit::Burst kTwinkle = StoryBurst({.sprite = "eff_spark_star",
                                        .count = 0,
                                        .lifeMin = 1.6f * kShortLife,
                                        .lifeMax = 1.6f,
                                        .speedMin = 0.2f,
                                        .speedMax = 0.8f,
                                        .sizeMin = 0.15f,
                                        .sizeMax = 0.35f,
                                        .gravity = -0.05f,
                                        .shape = ParticleShape::Box,
                                        .radius = 0.f,
                                        .startColor = Color::FromBytes(255, 250, 200),
                                        .endColor = Color::FromBytes(255, 250, 200, 0),
                                        .looping = true,
                                        .rate = 6.f});

// Builds the sprite name from the kind, so "heart" needs a "story_mark_heart" in the story atlas.
// A hidden mark stays active with a zero scale, and whatever reveals it has to set the scale; the
// scale argument lasts only for marks created visible.
SpriteRenderer* Mark(const Atlases& a, const char* name, Transform* parent, const char* kind, Vector3 at,
                     float scale, bool hidden = true) {
    const std::string sprite = std::string("story_mark_") + kind;
    SpriteRenderer* sr = Picture(a, name, parent, sprite.c_str(), at, kOrderMark, scale);
    if (hidden)
        sr->transform()->SetLocalScale({0.f, 0.f, 1.f});
    return sr;
}

// ---- the nine sets

GameObject* Episode1(const Atlases& a, Transform* root, StoryManager* mgr,
                     std::vector<Ref<ParticleSystem>>& fx) {
    GameObject* set = Node("EP1", root);
    Backdrop(a, set->transform(), 1);
    const float xs[4] = {-3.3f, -1.1f, 1.1f, 3.3f};
    // The four cubelets start high at y = 13, spread 2.2 apart around the middle, ready to come
    // down one beside another.
    for (int i = 0; i < 4; ++i)
        Cube(a, i, set->transform(), {xs[i], 13.f, 0.f}, 0.8f);
    SpriteRenderer* heart = Mark(a, "Heart", set->transform(), "heart", {0.f, -1.2f, 0.f}, 1.f);
    auto* pop = heart->gameObject()->AddComponent<TweenScale>();
    pop->from = {0.f, 0.f, 1.f};
    pop->to = {1.4f, 1.4f, 1.f};
    pop->duration = 0.45f;
    // The middle key overshoots to make the heart pop: at 70 % of 0.45 seconds, about 0.315, the
    // curve asks for 1.15 * 1.4 = 1.61, then it settles at 1.4.
    pop->curve = AnimationCurve({{0.f, 0.f, KeyInterpolation::EaseOut}, {0.7f, 1.15f}, {1.f, 1.f}});
    // Disabled here so that the heart keeps its zero scale until the tween is switched on through
    // the manager's list.
    pop->SetEnabled(false);
    mgr->list_tweens = {Ref<Tweener>(pop)};
    ParticleSystem* confetti =
        Particles(a.effect, "Confetti", set->transform(), {0.f, -3.5f, 0.f}, kConfetti, kOrderMark);
    // The confetti is reachable in two ways: through the manager's own list and through its fx
    // slot for the animation events. Both refer to the same particle system.
    mgr->list_partiels = {Ref<ParticleSystem>(confetti)};
    fx[kFxConfetti] = confetti;
    // Placed at the x of the first cubelet and one order above the figures, so the puff is drawn
    // over its feet.
    fx[kFxDust1] = Particles(a.effect, "Dust", set->transform(), {-3.3f, -5.f, 0.f}, kDust, kOrderFigure + 1);
    return set;
}

GameObject* Episode2(const Atlases& a, Transform* root) {
    GameObject* set = Node("EP2", root);
    Backdrop(a, set->transform(), 2);
    const float xs[4] = {-4.3f, -2.75f, -1.2f, 0.35f};
    // The cubelets stand 1.55 apart in a row on the left, each drawn over the one before it where
    // they overlap.
    for (int i = 0; i < 4; ++i)
        Cube(a, i, set->transform(), {xs[i], -4.9f, 0.f}, 0.62f, kOrderFigure + i);
    GameObject* hero = Hero(a, set->transform(), {7.f, -4.6f, 0.f}, 1.3f);
    // The negative x scale mirrors the hero to face the other way. It has to repeat 1.3 in both
    // axes because it replaces the scale Node set, and anything that later writes this scale must
    // keep the minus sign.
    hero->transform()->SetLocalScale({-1.3f, 1.3f, 1.f});
    Mark(a, "Question", set->transform(), "question", {-1.2f, -3.1f, 0.f}, 1.f);
    Mark(a, "Exclaim", set->transform(), "exclaim", {2.6f, -2.f, 0.f}, 1.f);
    return set;
}

GameObject* Episode3(const Atlases& a, Transform* root, std::vector<Ref<ParticleSystem>>&) {
    GameObject* set = Node("EP3", root);
    Backdrop(a, set->transform(), 3);
    FallingStack(a, set->transform(), 0.7f);
    return set;
}

GameObject* Episode4(const Atlases& a, Transform* root) {
    GameObject* set = Node("EP4", root);
    Backdrop(a, set->transform(), 4);
    GameObject* glow =
        Picture(a, "Glow", set->transform(), "story_glow_warm", {0.f, -4.f, 0.f}, kOrderProp, 3.f)
            ->gameObject();
    Pulse(glow, 2.7f, 3.2f, 0.9f);
    // The fire is put together by hand instead of with Figure, because its skeleton comes from the
    // story atlas and its order of 22 must fall between the cubelets around it.
    GameObject* fire = Node("Fire", set->transform(), {0.f, -5.3f, 0.f}, 1.2f);
    auto* sr = fire->AddComponent<SpriteRenderer>();
    sr->SetSortingLayerName(kLayer);
    sr->SetSortingOrder(kOrderFigure + 2);
    auto* burn = fire->AddComponent<SkeletonAnimation>();
    burn->SetAtlas(a.story);
    burn->SetSkin("story_campfire");
    burn->SetAnimation(0, "burn", true);
    // Huddled round the fire: two on each side, the stranger dozing at the back.
    const Vector3 at[4] = {{-3.1f, -5.1f, 0.f}, {-1.6f, -4.4f, 0.f}, {1.6f, -4.4f, 0.f}, {3.1f, -5.1f, 0.f}};
    // The outer two get order 24 and the inner two 20, so with the fire at 22 the outer ones sit
    // before it and the inner ones behind. Periods of 1.4, 1.6, 1.8 and 2.0 seconds with growing
    // delays keep them from breathing in step.
    for (int i = 0; i < 4; ++i)
        Bob(Cube(a, i, set->transform(), at[i], 0.62f, kOrderFigure + (i == 0 || i == 3 ? 4 : 0)), 0.06f,
            1.4f + 0.2f * i, 0.1f * i);
    // Order 19 puts the hero behind the fire and all four cubelets.
    GameObject* hero = Hero(a, set->transform(), {0.f, -3.9f, 0.f}, 0.85f, kOrderFigure - 1);
    (void)hero;
    // Created visible, unlike most marks, since Bob moves only its position and would never bring
    // up a mark whose scale is zero.
    GameObject* zzz = Mark(a, "Zzz", set->transform(), "zzz", {0.9f, -2.6f, 0.f}, 0.9f, false)->gameObject();
    Bob(zzz, 0.35f, 1.2f);
    Mark(a, "Anger", set->transform(), "anger", {2.4f, -3.2f, 0.f}, 0.9f);
    // The fight picture starts at scale 0, so it takes part in the set but shows nothing until its
    // scale is raised.
    SpriteRenderer* fight =
        Picture(a, "Fight", set->transform(), "story_fight0", {0.f, -3.4f, 0.f}, kOrderMark, 0.f);
    (void)fight;
    // A steady stream, with a count of 0 and a rate of 5. The negative gravity carries the embers
    // upwards, and order 23 draws them over the fire but under the outer cubelets.
    Particles(a.effect, "Embers", set->transform(), {0.f, -5.f, 0.f},
              StoryBurst({.sprite = "eff_spark_round",
                          .count = 0,
                          .lifeMin = 1.4f * kShortLife,
                          .lifeMax = 1.4f,
                          .speedMin = 0.6f,
                          .speedMax = 1.4f,
                          .sizeMin = 0.08f,
                          .sizeMax = 0.16f,
                          .gravity = -0.1f,
                          .shape = ParticleShape::Cone,
                          .radius = 0.3f,
                          .startColor = Color::FromBytes(255, 200, 90),
                          .endColor = Color::FromBytes(255, 120, 60, 0),
                          .looping = true,
                          .rate = 5.f}),
              kOrderFigure + 3);
    Flash(a, set->transform(), Color::white());
    return set;
}

GameObject* Episode5(const Atlases& a, Transform* root) {
    GameObject* set = Node("EP5", root);
    Backdrop(a, set->transform(), 5);
    GameObject* fight =
        Picture(a, "Fight", set->transform(), "story_fight1", {0.f, -1.f, 0.f}, kOrderFigure, 1.f)
            ->gameObject();
    GameObject* wobble = Node("Wobble", fight->transform());
    (void)wobble;
    Sway(fight, 0.f, 1.f);
    // A child of the fight picture, so it follows whatever is done to that one, while its own
    // quick sway turns it separately. One order lower, it looks out from behind.
    GameObject* inner =
        Picture(a, "Dust", fight->transform(), "story_fight0", {0.3f, 0.4f, 0.f}, kOrderFigure - 1, 0.8f)
            ->gameObject();
    Sway(inner, 14.f, 0.35f);
    const Vector3 marks[3] = {{-2.6f, 1.8f, 0.f}, {2.5f, 1.2f, 0.f}, {1.8f, -3.6f, 0.f}};
    const char* kinds[3] = {"anger", "anger", "sweat"};
    // Slightly different durations of 0.30, 0.35 and 0.40 seconds make the marks drift out of step
    // and keep the scuffle restless.
    for (int i = 0; i < 3; ++i)
        Bob(Mark(a, "Mark", set->transform(), kinds[i], marks[i], 1.f, false)->gameObject(), 0.25f,
            0.3f + 0.05f * i);
    Particles(a.effect, "Stars", set->transform(), {0.f, -1.f, 0.f},
              StoryBurst({.sprite = "eff_spark_star",
                          .count = 0,
                          .lifeMin = 0.7f * kShortLife,
                          .lifeMax = 0.7f,
                          .speedMin = 3.f,
                          .speedMax = 6.f,
                          .sizeMin = 0.3f,
                          .sizeMax = 0.55f,
                          .gravity = 0.f,
                          .shape = ParticleShape::Circle,
                          .radius = 1.2f,
                          .startColor = Color::FromBytes(255, 240, 140),
                          .endColor = Color::FromBytes(255, 240, 140, 0),
                          .looping = true,
                          .rate = 10.f}),
              kOrderMark);
    Flash(a, set->transform(), Color::white());
    return set;
}

// The cubenet with the stranger riding on top and its flame below.
GameObject* Cubenet(const Atlases& a, Transform* parent, Vector3 at, float scale, bool rider) {
    // The order in which the children are created is relied on elsewhere: the flame is child 0 and
    // the body child 1, and the sixth, seventh and eighth sets fetch them with GetChild. Add new
    // parts after these two.
    GameObject* net = Node("Net", parent, at, scale);
    GameObject* flame =
        Picture(a, "Flame", net->transform(), "story_flame", {0.f, -1.1f, 0.f}, kOrderFigure - 2, 0.f)
            ->gameObject();
    // Turned upside down to point below the net. It is created at scale 0 and so stays unseen
    // until a set or a clip gives it a size.
    flame->transform()->SetLocalEulerAngles({0.f, 0.f, 180.f});
    Picture(a, "Body", net->transform(), "story_cubenet", {}, kOrderFigure);
    if (rider)
        Hero(a, net->transform(), {0.1f, 1.65f, 0.f}, 0.9f, kOrderFigure + 1);
    return net;
}

GameObject* Episode6(const Atlases& a, Transform* root, std::vector<Ref<ParticleSystem>>& fx) {
    GameObject* set = Node("EP6", root);
    Backdrop(a, set->transform(), 6);
    GameObject* glow =
        Picture(a, "Glow", set->transform(), "story_glow", {0.f, -0.6f, 0.f}, kOrderProp, 3.2f)->gameObject();
    Pulse(glow, 2.8f, 3.6f, 0.8f);
    GameObject* net = Cubenet(a, set->transform(), {0.f, -1.f, 0.f}, 1.f, true);
    // Child 1 is the body. Bobbing it instead of the net leaves the net's own position free to be
    // moved as a whole.
    GameObject* bob = net->transform()->GetChild(1)->gameObject();
    Bob(bob, 0.15f, 0.9f);
    GameObject* speed = Node("Speed", set->transform(), {0.f, 4.f, 0.f});
    // Seven lines from x = -4.5 to 4.5 in steps of 1.5. The height cycles through -2, 0.2 and 2.4
    // and the scale alternates between 1 and 1.2, so the row does not look like a grid.
    for (int i = 0; i < 7; ++i)
        Picture(a, "Line", speed->transform(), "story_speedline",
                {-4.5f + 1.5f * i, (i % 3) * 2.2f - 2.f, 0.f}, kOrderMark, 1.f + 0.2f * (i % 2));
    // The lines are switched off through their common parent, so turning that one object on shows
    // them together.
    speed->SetActive(false);
    Particles(a.effect, "Twinkle", set->transform(), {0.f, -1.f, 0.f},
              StoryBurst({.sprite = "eff_spark_star",
                          .count = 0,
                          .lifeMin = 1.2f * kShortLife,
                          .lifeMax = 1.2f,
                          .speedMin = 0.5f,
                          .speedMax = 1.5f,
                          .sizeMin = 0.15f,
                          .sizeMax = 0.35f,
                          .gravity = 0.f,
                          .shape = ParticleShape::Circle,
                          .radius = 3.f,
                          .startColor = Color::FromBytes(255, 246, 170),
                          .endColor = Color::FromBytes(255, 200, 250, 0),
                          .looping = true,
                          .rate = 8.f}),
              kOrderMark);
    // A triggered burst, kept in fx for the animation events, whereas the twinkle above it loops
    // and needs no slot.
    fx[kFxSparkle6] =
        Particles(a.effect, "Sparkle", set->transform(), {0.f, -2.f, 0.f}, kSparkle, kOrderMark);
    return set;
}

GameObject* Episode7(const Atlases& a, Transform* root) {
    GameObject* set = Node("EP7", root);
    Backdrop(a, set->transform(), 7);
    Particles(a.effect, "Twinkle", set->transform(), {0.f, -9.f, 0.f}, kTwinkle, kOrderProp);
    // The planet, the net and the mark share this node and can be moved or zoomed as one picture,
    // while the backdrop and the twinkles stay outside it.
    GameObject* view = Node("View", set->transform());
    Picture(a, "Planet", view->transform(), "story_planet", {0.f, -19.f, 0.f}, kOrderProp + 2, 2.1f);
    GameObject* net = Cubenet(a, view->transform(), {-7.f, 9.f, 0.f}, 0.5f, true);
    // Child 0 is the flame, which Cubenet leaves at scale 0; here it burns from the start.
    net->transform()->GetChild(0)->SetLocalScale({0.8f, 0.8f, 1.f});
    Mark(a, "Exclaim", view->transform(), "exclaim", {-0.2f, 3.6f, 0.f}, 1.f);
    return set;
}

GameObject* Episode8(const Atlases& a, Transform* root, std::vector<Ref<ParticleSystem>>& fx) {
    GameObject* set = Node("EP8", root);
    Backdrop(a, set->transform(), 8);
    GameObject* net = Cubenet(a, set->transform(), {0.f, 13.f, 0.f}, 0.8f, true);
    // Coming down, the flame streams upwards from the top.
    Transform* flame = net->transform()->GetChild(0);
    // Moves the flame from below the net to above it, undoes the half turn and gives it a size.
    // All three values replace what Cubenet set for the upward flight.
    flame->SetLocalPosition({0.f, 1.2f, 0.f});
    flame->SetLocalEulerAngles({0.f, 0.f, 0.f});
    flame->SetLocalScale({0.6f, 0.6f, 1.f});
    // Parented to the net, so the emitter falls along with it. Order 17 keeps the embers behind
    // the flame at 18 and the body at 20.
    Particles(a.effect, "Embers", net->transform(), {0.f, 1.f, 0.f},
              StoryBurst({.sprite = "eff_spark_round",
                          .count = 0,
                          .lifeMin = 0.8f * kShortLife,
                          .lifeMax = 0.8f,
                          .speedMin = 2.f,
                          .speedMax = 4.f,
                          .sizeMin = 0.12f,
                          .sizeMax = 0.25f,
                          .gravity = -0.4f,
                          .shape = ParticleShape::Cone,
                          .radius = 1.f,
                          .startColor = Color::FromBytes(255, 210, 110),
                          .endColor = Color::FromBytes(255, 90, 60, 0),
                          .looping = true,
                          .rate = 14.f}),
              kOrderFigure - 3);
    // Parented to the set and not to the net, so the point where the shards burst stays fixed
    // wherever the net has moved.
    fx[kFxShards8] = Particles(a.effect, "Shards", set->transform(), {0.f, 1.5f, 0.f}, kShards, kOrderMark);
    Flash(a, set->transform(), Color::FromBytes(255, 120, 70));
    return set;
}

GameObject* Episode9(const Atlases& a, Transform* root, std::vector<Ref<ParticleSystem>>& fx) {
    GameObject* set = Node("EP9", root);
    Backdrop(a, set->transform(), 9);
    // The two clouds drift towards each other: one from x = -3 to -2.2, the other from 3.2 to 2.5,
    // and back.
    Cloud(a, set->transform(), "bg_cloud2", {-3.f, 7.4f, 0.f}, 0.9f, 0.8f);
    Cloud(a, set->transform(), "bg_cloud3", {3.2f, 5.2f, 0.f}, 0.8f, -0.7f);
    FallingStack(a, set->transform(), 0.8f);
    // Order 28 places the dust in front of the whole stack, whose hero is at 26.
    fx[kFxDust9] = Particles(a.effect, "Dust", set->transform(), {0.f, -7.1f, 0.f}, kDust, kOrderFigure + 8);
    fx[kFxSparkle9] =
        Particles(a.effect, "Sparkle", set->transform(), {0.f, -1.2f, 0.f}, kSparkle, kOrderMark);
    return set;
}

// ---- the interface

std::shared_ptr<Sprite> StorySprite(const char* name) {
    return ui::Sprite(kStoryAtlas, name);
}

// A chunky button with an icon and its word.
GameObject* StoryButton(const char* name, Transform* parent, Vector2 at, const char* plate, const char* icon,
                        const char* wordKey) {
    Image* img = ui::Picture(name, parent, StorySprite(plate), at, {250.f, 120.f});
    // The word's box keeps clear of the rim where the plate's end rounds off
    // and leaves a gap before the icon (50 … 106 on the plate); a longer word
    // is drawn smaller.
    Text* label = ui::Label("Label", img->transform(), {130.f, 80.f}, {-28.f, 6.f}, 40, Color::white());
    // The label is created without a text of its own; the key component holds both the word's key
    // and the label it belongs to, so the two must be set together.
    auto* word = label->gameObject()->AddComponent<TextKey>();
    word->m_strKey = wordKey;
    word->m_txt = label;
    // The word's box spans -93 to 37 (centre -28, width 130), which leaves 13 units before the
    // icon begins at 50. Widening either one eats into that gap.
    ui::Picture("Icon", img->transform(), StorySprite(icon), {78.f, 6.f}, {56.f, 56.f});
    return img->gameObject();
}

void BuildInterface(StoryManager* mgr) {
    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<CanvasScaler>();
    canvasRt->gameObject()->AddComponent<Canvas>();
    // The caption and the buttons keep clear of a notch and a home bar; the
    // tale itself is the world, drawn to every edge.
    Transform* canvas = ui::SafeStretch("SafeArea", canvasRt->transform())->transform();

    // The caption box near the top; its holder keeps the typing running
    // while the box itself hides. Like the buttons it keeps to the middle:
    // the tale is drawn for the reference's shape, and on a taller screen the
    // caption stays over it, clear of the skip button, instead of climbing
    // to the screen's top.
    RectTransform* holder = ui::Rect("StoryText", canvas, {960.f, 300.f}, {0.f, 630.f});
    auto* story = holder->gameObject()->AddComponent<StoryText>();
    Image* box =
        ui::Picture("TextBox", holder->transform(), StorySprite("story_caption_box"), {}, {960.f, 300.f});
    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    // Lets taps pass through the caption, so the box does not swallow input meant for something
    // beneath it.
    group->SetBlocksRaycasts(false);
    // Three lines at full size: the longest caption, the five words of the
    // first episode, is drawn smaller only when a language needs a fourth.
    Text* caption = ui::Label("Text", box->transform(), {900.f, 240.f}, {0.f, 6.f}, 50, ui::kInk);
    caption->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    caption->SetLineSpacing(1.1f);
    story->cg_textScript = group;
    story->txt_script = caption;
    // Only the box is switched off; the holder with StoryText on it stays active.
    box->gameObject()->SetActive(false);
    mgr->stroyText = story;

    // The button reaches down to 860 - 60 = 800 and the caption up to 630 + 150 = 780, which
    // leaves 20 units between them. Keep that in mind when moving or resizing either.
    mgr->obj_skip =
        StoryButton("Btn_Skip", canvas, {390.f, 860.f}, "story_btn_pink", "story_icon_skip", "Wrd_Skip");
    ui::Bind(mgr->obj_skip.get(), mgr, &StoryManager::Skip);
    mgr->obj_next =
        StoryButton("Btn_Next", canvas, {390.f, -840.f}, "story_btn_blue", "story_icon_next", "Wrd_Next");
    ui::Bind(mgr->obj_next.get(), mgr, &StoryManager::NextEpisode);
    const char* autoWord = "Wrd_Auto";
    // The two auto buttons share one place and differ in their plate, grey for off and blue for
    // on, so one of them has to be hidden for the other to be seen. Both call the same SetAuto.
    GameObject* autoOff =
        StoryButton("Btn_Auto_Off", canvas, {-390.f, -840.f}, "story_btn_grey", "story_icon_auto", autoWord);
    GameObject* autoOn =
        StoryButton("Btn_Auto_On", canvas, {-390.f, -840.f}, "story_btn_blue", "story_icon_auto", autoWord);
    ui::Bind(autoOff, mgr, &StoryManager::SetAuto);
    ui::Bind(autoOn, mgr, &StoryManager::SetAuto);
    // Index 0 is the off look and index 1 the on look; swapping them would turn the display round.
    mgr->obj_auto = {Ref<GameObject>(autoOff), Ref<GameObject>(autoOn)};
    // Attached to the canvas itself and not to the safe area, so the popup root is not held inside
    // the safe margins. It is made last, after the interface it belongs above.
    ui::PopupRoot(canvasRt->transform());
}

void Build(Scene&) {
    // The scene's atlases go with it: held by an object of its own.
    GLOBAL::setSceneAtlasHold(GameObject::Create("SceneAtlases"), "Story");
    const Atlases a;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // The sets lie at z = 0 and the overlays at -1, so a camera at -10 has both in front of it.
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(kViewHalfHeight);
    cam->SetBackgroundColor(Color::FromBytes(20, 16, 40));

    // The clips play on the story's own object and reach every set below it.
    GameObject* root = GameObject::Create("Story");
    auto* mgr = root->AddComponent<StoryManager>();
    auto* anim = root->AddComponent<Animation>();
    // Nothing plays by itself: the manager receives the Animation and starts the clips.
    anim->playAutomatically = false;
    for (auto& clip : BuildStoryClips())
        anim->AddClip(clip);
    mgr->ani_story = anim;
    auto* trigger = root->AddComponent<AnimationEventTrigger>();
    // Entries here are told apart only by their position, so add new sounds at the end and do not
    // reorder the list without checking the clips' events.
    trigger->clips = {ED::SoundType::Jump_Finish,    ED::SoundType::Jump_Normal_Start,
                      ED::SoundType::Damage_Box,     ED::SoundType::Piece_Unlock,
                      ED::SoundType::Main_Go_Finish, ED::SoundType::Jump_Fever,
                      ED::SoundType::Main_Unit_Fall};

    // Six slots for the six bursts the sets store: confetti and dust in the first, sparkle in the
    // sixth, shards in the eighth, dust and sparkle in the ninth. Indexing is unchecked, so a
    // further kFx constant also needs a larger vector.
    std::vector<Ref<ParticleSystem>> fx(6);
    Transform* r = root->transform();
    // A braced list is evaluated from left to right, so the sets are built in episode order, and
    // list_objEP below keeps it: episode n is at index n - 1.
    std::vector<GameObject*> sets = {Episode1(a, r, mgr, fx), Episode2(a, r),     Episode3(a, r, fx),
                                     Episode4(a, r),          Episode5(a, r),     Episode6(a, r, fx),
                                     Episode7(a, r),          Episode8(a, r, fx), Episode9(a, r, fx)};
    for (GameObject* set : sets) {
        mgr->list_objEP.emplace_back(set);
        // Sets start switched off, so that a single episode can be shown at a time.
        set->SetActive(false);
    }
    // Done after the sets are built, because until then the slots are still empty references.
    trigger->particles = fx;
    // The argument true includes inactive objects. It is needed because every set has just been
    // switched off, and without it the backdrops would get no camera.
    for (ViewCover* cover : root->GetComponentsInChildren<ViewCover>(true))
        cover->camera = cam;

    // The overlays cover every set; the white one fades in when the tale is left.
    SpriteRenderer* white = Picture(a, "White", r, "story_white", {0.f, 0.f, -1.f}, kOrderOverlay);
    white->transform()->SetLocalScale({80.f, 130.f, 1.f});
    white->SetColor({1.f, 1.f, 1.f, 0.f});
    auto* fade = white->gameObject()->AddComponent<TweenAlpha>();
    fade->from = 0.f;
    fade->to = 1.f;
    fade->duration = 0.8f;
    // The fade waits disabled with the overlay fully transparent; enabling it takes the screen to
    // white in 0.8 seconds.
    fade->SetEnabled(false);
    mgr->sp_white = white;
    // Uses the same white sprite, tinted black, one order above the white sheet so that black wins
    // when both show. It has no tween, so its alpha is left to the manager.
    SpriteRenderer* black = Picture(a, "Black", r, "story_white", {0.f, 0.f, -1.f}, kOrderOverlay + 1);
    black->transform()->SetLocalScale({80.f, 130.f, 1.f});
    black->SetColor({0.f, 0.f, 0.f, 0.f});
    mgr->sp_black = black;

    BuildInterface(mgr);
}

}  // namespace

// Ties the name "Story" to Build. Nothing is created at this point, and the call has to come
// before the scene is first requested by that name.
void RegisterStoryScene() {
    SceneManager::RegisterScene("Story", Build);
}

}  // namespace content::story
