#include <memory>
#include <string>

#include "content/ToolkitContent.h"
#include "content/demo/DemoScenes.h"
#include "content/play/InGameDisplay.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopupMgr.h"
#include "game/play/Popup_Continue.h"
#include "game/play/UI_InGame.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"

namespace content::play {

namespace {

using namespace engine;
using world::Find;
using world::Place;

// A run some thirty floors up: the sea's horizon behind, the stack below the
// hero and the next box sliding in from the left. World units are a hundred
// pixels; the play camera shows 26 units of height.
void BuildRun() {
    constexpr float kTop = 40.f;  // the top of the stack the hero stands on
    constexpr float kFloor = 1.6f;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, kTop + 4.f, -10.f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(GLOBAL::fCamSize);
    cam->SetBackgroundColor(Color::FromBytes(120, 190, 235));

    const auto bg = SpriteAtlas::Load("Atlas/Background Atlas");
    const auto boxes = SpriteAtlas::Load("Atlas/Atlas_Box");
    const auto unit = SpriteAtlas::Load("Atlas/Unit Atlas");
    if (auto strip = Find(bg, "bg_strip"))
        Place(strip, "Strip", {0.f, 0.f, 5.f}, "Background", 0, {15.f / strip->size().x, 1.f, 1.f});
    Place(Find(bg, "bg_island_far"), "Island", {-3.6f, 47.2f, 4.f}, "Background", 1);
    Place(Find(bg, "bg_cloud2"), "Cloud", {3.8f, 53.5f, 3.f}, "Background", 2);
    Place(Find(bg, "bg_cloud4"), "Cloud", {-4.2f, 50.6f, 3.f}, "Background", 2, {0.8f, 0.8f, 1.f})
        ->SetAlpha(0.9f);
    Place(Find(bg, "bg_bird1"), "Bird", {2.6f, 49.6f, 3.f}, "Background", 3, {0.7f, 0.7f, 1.f});

    // The stack, a little uneven as it is in play; the lowest floors are off screen.
    const float offsets[] = {0.12f, -0.08f, 0.2f, 0.02f, -0.15f, 0.06f, -0.04f, 0.1f, 0.f};
    for (int i = 0; i < 9; ++i) {
        const int colour = (i * 3) % 4 + 1;
        const std::string name = "cubelet" + std::to_string(colour) + "_normal_idle_0";
        const float y = kTop - kFloor * static_cast<float>(i) - 0.8f;
        Place(Find(boxes, name), "Box", {offsets[i], y, 0.f}, "Default", 100 - i);
    }
    Place(Find(boxes, "cubelet2_normal_idle_0"), "Incoming", {-4.6f, kTop + 0.8f, 0.f}, "Default", 101)
        ->SetOverlay(Find(boxes, "cubelet2_puzzle_badge_idle_0"));
    Place(Find(unit, "skyhop_shadow"), "Shadow", {0.f, kTop + 0.02f, 0.f}, "Foreground", 0);
    Place(Find(unit, "skyhop_normal_idle0"), "Hero", {0.f, kTop, 0.f}, "Foreground", 1);
}

// Holds a clip still at a moment of its play.
void Freeze(Animation* anim, float time) {
    if (!anim || !anim->Play())
        return;
    if (AnimationState* state = (*anim)[anim->defaultClip()]) {
        state->SetTime(time);
        state->speed = 0.f;
    }
}

UI_InGame* BuildInterface() {
    RectTransform* canvasRt = RectTransform::CreateObject("Canvas");
    canvasRt->gameObject()->AddComponent<CanvasScaler>();
    canvasRt->gameObject()->AddComponent<Canvas>();
    UI_InGame* ui = BuildInGameDisplay(canvasRt->transform());
    content::ui::PopupRoot(canvasRt->transform());
    return ui;
}

void LoadAsLaunchedAlone() {
    TableMgr::Instance()->setUp();
    GLOBAL::loadAtlas();
    Account::Instance()->setLoad();
}

// Mid-run, just after a perfect chain: the score, gold counting up, the bonus
// bubble and the payout of the fiftieth point, the piece caught.
void BuildDisplayDemo() {
    LoadAsLaunchedAlone();
    BuildRun();
    UI_InGame* ui = BuildInterface();
    ui->setUp(false);
    ui->setScore(52);
    ui->setGold(1250);
    ui->setEnable_GetPiece(true);
    ui->setAddScore(4);
    Freeze(ui->m_aniAddScore.get(), 0.45f);
    ui->set50Reward(5);
    Freeze(ui->m_ani50Reward.get(), 0.8f);
}

// The offer after a fall, half drained so that its close button shows, over a
// scene started on its own (its testing buttons behind the dim).
void BuildContinueDemo() {
    LoadAsLaunchedAlone();
    BuildRun();
    UI_InGame* ui = BuildInterface();
    ui->setUp(true);
    ui->setScore(37);
    ui->setGold(980);
    auto* popup = UIPopupMgr::Instance()->setShowPopup<Popup_Continue>(PopupType::Continue);
    if (!popup)
        return;
    popup->setPlay([](bool) {});
    popup->StopAllRoutines();
    if (popup->m_imgGage)
        popup->m_imgGage->SetFillAmount(0.45f);
    if (popup->m_goBtnClose)
        popup->m_goBtnClose->SetActive(true);
}

// Paused mid-run: the whole screen is the button that plays on.
void BuildPauseDemo() {
    LoadAsLaunchedAlone();
    BuildRun();
    UI_InGame* ui = BuildInterface();
    ui->setUp(false);
    ui->setScore(1234);
    ui->setGold(4321);
    ui->setEnable_PauseRelease(true);
}

}  // namespace

void RegisterDisplayDemo() {
    SceneManager::RegisterScene("DisplayDemo", [](Scene&) { BuildDisplayDemo(); });
    SceneManager::RegisterScene("DisplayDemo_Continue", [](Scene&) { BuildContinueDemo(); });
    SceneManager::RegisterScene("DisplayDemo_Pause", [](Scene&) { BuildPauseDemo(); });
}

}  // namespace content::play
