#include <array>
#include <string>

#include "content/ToolkitContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/SceneMoveEffect.h"

namespace content {

namespace {

using namespace engine;

// Above every screen and popup.
constexpr int kSortingOrder = 900;
constexpr int kBands = 8;

// The wipe: eight ribbons in the box colours slide in from alternate sides,
// bottom first, each with a box riding on it, until they stack into a wall
// over the whole screen; the title badge pops up on top. Played backwards the
// badge goes first and the ribbons slide away top first. The clip moves the
// ribbons and the badge; here they stand where the wall is complete.
GameObject* BuildSceneMoveEffect() {
    RectTransform* rt = RectTransform::CreateObject("SceneMoveEffect");
    GameObject* go = rt->gameObject();
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);

    RectTransform* root = ui::Stretch("Root", rt->transform());
    const std::array<Color, 4> colors = {ui::kRed, ui::kYellow, ui::kBlue, ui::kPurple};
    // Box skins by colour: 1 red, 2 blue, 3 yellow, 4 purple; each ribbon
    // carries a box of another colour than its own.
    const std::array<const char*, kBands> riders = {"cubelet3_normal_idle_0", "cubelet4_normal_idle_0",
                                                    "cubelet1_normal_idle_0", "cubelet3_normal_idle_0",
                                                    "cubelet2_normal_idle_0", "cubelet1_normal_idle_0",
                                                    "cubelet4_normal_idle_0", "cubelet2_normal_idle_0"};
    const std::array<float, kBands> riderX = {-300.f, 260.f, -60.f, 360.f, -380.f, 110.f, -210.f, 330.f};
    const auto ribbon = ui::Sprite("Atlas_Main", "bg_01");
    for (int i = 0; i < kBands; ++i) {
        const std::string name = "Band" + std::to_string(i);
        RectTransform* band = RectTransform::CreateObject(name, root->transform());
        // A little wider than the screen so the rounded ends stay off it,
        // and a little taller so neighbours overlap by their outlines.
        band->SetAnchors({0.f, static_cast<float>(i) / kBands}, {1.f, static_cast<float>(i + 1) / kBands});
        band->SetPivot({0.5f, 0.5f});
        band->SetOffsetMin({-110.f, -7.f});
        band->SetOffsetMax({110.f, 7.f});
        auto* img = band->gameObject()->AddComponent<Image>();
        img->SetSprite(ribbon);
        img->SetType(Image::Type::Sliced);
        img->SetColor(colors[(i + i / 4) % colors.size()]);
        Image* rider =
            ui::Picture("Box", band->transform(), ui::Sprite("Atlas_Main", riders[i]), {riderX[i], 4.f});
        rider->transform()->SetLocalScale({0.82f, 0.82f, 1.f});
        rider->transform()->SetLocalEulerAngles({0.f, 0.f, i % 2 ? -6.f : 5.f});
    }
    ui::Picture("Logo", root->transform(), ui::Sprite("Atlas_Main", "title_logo"), {0.f, 40.f});

    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    if (auto clip = AnimationClip::Load(std::string("[Clips]/") + SceneMoveEffect::kClipName))
        anim->AddClip(std::move(clip), SceneMoveEffect::kClipName);
    else
        Debug::LogError("SceneMoveEffect: the clip {} is missing; the transition cannot play",
                        SceneMoveEffect::kClipName);

    auto* effect = go->AddComponent<SceneMoveEffect>();
    effect->m_goRoot = root->gameObject();
    effect->m_anim = anim;
    root->gameObject()->SetActive(false);
    return go;
}

}  // namespace

void RegisterSceneMoveEffectPrefab() {
    Prefabs::Register("[Prefab]/SceneMoveEffect", BuildSceneMoveEffect);
}

}  // namespace content
