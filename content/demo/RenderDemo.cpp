#include "content/demo/RenderDemo.h"

#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/demo/RenderDemoInterface.h"
#include "content/demo/RenderDemoMotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

namespace {
using namespace engine;
using world::Find;
using world::Place;

struct DemoAtlases {
    std::shared_ptr<SpriteAtlas> boxes = SpriteAtlas::Load("[Atlas]/Atlas_Box");
    std::shared_ptr<SpriteAtlas> background = SpriteAtlas::Load("Atlas/Background Atlas");
    std::shared_ptr<SpriteAtlas> effects = SpriteAtlas::Load("Atlas/Effect Atlas");
};

// The scale that makes a sprite `units` tall (atlases mix pixels per unit).
Vector3 FitHeight(const std::shared_ptr<Sprite>& sprite, float units) {
    const float h = sprite ? sprite->size().y : 0.f;
    const float k = h > 0.f ? units / h : 1.f;
    return {k, k, 1.f};
}

void BuildWorld(const DemoAtlases& a) {
    // The play camera's view: 1080 × 1920 pixels at 100 pixels per unit.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    cam->SetBackgroundColor(Color::FromBytes(120, 190, 235));

    // Background layer: the sky strip stretched over the view, the beach, clouds, the sun.
    if (auto strip = Find(a.background, "bg_strip")) {
        const Vector2 s = strip->size();
        Place(strip, "Sky", {0.f, -9.6f, 5.f}, "Background", 0, {11.f / s.x, 19.2f / s.y, 1.f});
    }
    Place(Find(a.background, "bg_sun"), "Sun", {3.3f, 7.6f, 4.f}, "Background", 1, {0.7f, 0.7f, 1.f});
    Place(Find(a.background, "bg_cloud1"), "Cloud 1", {-3.2f, 7.8f, 3.f}, "Background", 2);
    auto* cloud = Place(Find(a.background, "bg_cloud3"), "Cloud 2", {3.0f, -1.4f, 3.f}, "Background", 2);
    cloud->SetFlipX(true);
    cloud->SetAlpha(0.7f);
    Place(Find(a.background, "bg_beach"), "Beach", {0.f, -9.6f, 2.f}, "Background", 3, {0.75f, 0.75f, 1.f});
    Place(Find(a.background, "bg_wave1"), "Wave", {0.f, -5.9f, 1.f}, "Background", 4, {0.75f, 1.f, 1.f});

    // Default layer: a stack of boxes. The same order everywhere, so depth
    // (z) decides: the lower box is nearer and covers the one above it.
    // The top one wears the puzzle badge, drawn over its body.
    const char* boxes[] = {"cubelet1_normal_idle_0", "cubelet2_normal_idle_0", "cubelet3_normal_idle_0",
                           "cubelet4_normal_idle_0"};
    for (int i = 0; i < 4; ++i) {
        auto* box = Place(Find(a.boxes, boxes[i]), ("Box " + std::to_string(i)).c_str(),
                          {-2.6f + (i % 2) * 0.5f, -5.6f + i * 1.7f, 0.5f - i * 0.1f}, "Default", 0);
        if (i == 3)
            box->SetOverlay(Find(a.boxes, "cubelet4_puzzle_badge_idle_0"));
    }
    // A mirrored box on the next sorting order, its badge mirrored with it.
    auto* flipped = Place(Find(a.boxes, "cubelet2_normal_landing_left_1"), "Box flipped", {2.4f, -6.2f, 0.f},
                          "Default", 1);
    flipped->SetOverlay(Find(a.boxes, "cubelet2_puzzle_badge_landing_left_1"));
    flipped->SetFlipX(true);

    // The fever picture seen through a sprite mask at half cut-off: the
    // mask's alpha gradient decides how much of the picture is revealed.
    auto feverSprite = Find(a.background, "bg_fever");
    auto maskSprite = Find(a.background, "bg_fever_mask");
    const Vector3 feverAt{2.0f, 2.6f, 0.f};
    if (maskSprite) {
        GameObject* maskGo = GameObject::Create("Fever Mask");
        maskGo->transform()->SetLocalPosition(feverAt);
        maskGo->transform()->SetLocalScale(FitHeight(maskSprite, 7.f));
        auto* m = maskGo->AddComponent<SpriteMask>();
        m->SetSprite(maskSprite);
        m->SetAlphaCutoff(0.5f);
    }
    auto* fever = Place(feverSprite, "Fever Picture", feverAt, "Foreground", 0, FitHeight(feverSprite, 7.f));
    fever->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);

    // A cut-off wipe part-way: the mask's gradient drawn through the wipe
    // material keeps what is above the threshold, at full strength.
    auto wipe = Material::Create(ShaderKind::Cutoff, "Demo Wipe");
    wipe->SetFloat("_Cutoff", 0.45f);
    auto* w = Place(maskSprite, "Wipe", {-2.9f, 3.4f, 0.f}, "Foreground", 1, FitHeight(maskSprite, 4.f));
    w->SetSharedMaterial(wipe);
    w->SetColor(Color::FromBytes(255, 200, 80));

    // Effect layer: a glowing ring around the top box and a few sparks.
    auto glow = Material::Create(ShaderKind::Glow, "Demo Glow");
    glow->SetColor("_GlowColor", Color::FromBytes(255, 240, 160));
    glow->SetFloat("_GlowBrightness", 0.4f);
    auto* ring =
        Place(Find(a.effects, "eff_perfect_ring2"), "Perfect Ring", {-2.1f, -0.5f, 0.f}, "Effect", 0);
    ring->SetSharedMaterial(glow);
    const char* sparks[] = {"eff_spark_star", "eff_spark_round", "eff_coin0"};
    for (int i = 0; i < 3; ++i)
        Place(Find(a.effects, sparks[i]), "Spark", {-3.6f + i * 1.0f, 1.4f + (i % 2) * 0.5f, 0.f}, "Effect",
              1 + i);
}

}  // namespace

void RegisterRenderDemo() {
    SceneManager::RegisterScene("RenderDemo", [](Scene&) {
        const DemoAtlases atlases;
        BuildWorld(atlases);
        BuildRenderDemoMotion();
        // A canvas with images, one filled to 60 %, a button, a scroll view,
        // and text in the five languages.
        BuildRenderDemoInterface();
    });
}

}  // namespace content
