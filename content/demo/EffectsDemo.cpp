/*
 * Builds a scene that shows the game's effects together over a few boxes, and starts them from one
 * driver object. Build creates the camera, the backdrop and the gold counter, then the effect
 * pool, the score marker and the gift, and hands the last two to the driver. The counter has to
 * exist before the coin effect and the gift, because both are given it as their goal. The effects
 * begin in the driver's Start, once everything is wired.
 */
#include <string>

#include "content/demo/DemoScenes.h"
#include "content/effects/EffectKit.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/SpriteManager.h"
#include "game/play/RewardObjectController.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/BestScore.h"
#include "game/toolkit/Effect.h"
#include "game/toolkit/EffectGatCoin.h"

namespace content::effects {

namespace {

using engine::Vector3;
using Type = BEGIEffectManager::EffectType;

// Starts every effect at once, as a busy moment of a run would.
class EffectsDemoDriver : public engine::Behaviour {
public:
    // Both are filled in by Build after the driver is added; Start and coOpenGift skip whichever
    // is empty.
    engine::Ref<BestScore> marker;
    engine::Ref<RewardObjectController> gift;

    // Each effect is fetched from the pool and tested before use, so one that is not available
    // leaves the others playing. Without a pool nothing starts, not even the marker and the gift.
    void Start() override {
        BEGIEffectManager* pool = BEGIEffectManager::Instance();
        if (!pool)
            return;
        // The landing effects are set 0.8 above the centres of their boxes: the box at -6.0 gets
        // its effect at -5.2 and the one at -9.8 at -9.0. Moving a box in BuildBackdrop means
        // moving its effect here.
        if (Effect* e = pool->GetEffect(Type::EFFECT_JUMPFINISH))
            e->SetEffect(ED::ObjectColor::RED, Vector3(-2.6f, -5.2f, 0.f));
        if (Effect* e = pool->GetEffect(Type::EFFECT_JUMPFINISH))
            e->SetEffect(ED::ObjectColor::BLUE, Vector3(3.2f, -9.f, 0.f));
        if (Effect* e = pool->GetEffect(Type::EFFECT_PERFECTJUMP))
            e->SetEffect(Vector3(0.f, -1.6f, 0.f), true);
        if (Effect* e = pool->GetEffect(Type::EFFECT_PIECEOBJECT))
            e->SetEffect(ED::ObjectColor::PUPPLE, Vector3(-3.6f, 2.4f, 0.f));
        // The empty function means that nothing is to be called back when the coins are done.
        if (Effect* e = pool->GetEffect(Type::EFFECT_GET_COIN))
            e->SetEffect(Vector3(2.6f, 1.5f, 0.f), std::function<void()>());
        if (marker) {
            marker->setUp(-7.3f + 1.f);
            marker->Init();
            marker->BestScoreSuccess(nullptr);
        }
        // The gift is initialised and set idle first, so that it is seen waiting before the
        // routine opens it.
        if (gift) {
            gift->Init();
            gift->SetIdle(59);
        }
        StartRoutine(coOpenGift());
    }

private:
    // Half a second later the character reaches the gift.
    engine::Routine coOpenGift() {
        // The gift is tested again after the wait, since it may have gone in the meantime.
        co_await engine::Seconds(0.5f);
        if (gift)
            gift->SetExplosion(nullptr);
    }
};

// A few boxes and a sky, so the effects are seen where they play.
void BuildBackdrop() {
    const char* boxes[] = {"cubelet1_normal_idle_0", "cubelet2_normal_idle_0", "cubelet4_normal_idle_0"};
    // At z 1 the boxes are farther from the camera, which stands at -10, than the effects at z 0.
    const Vector3 at[] = {{-2.6f, -6.0f, 1.f}, {0.f, -2.4f, 1.f}, {3.2f, -9.8f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Box");
        go->transform()->SetLocalPosition(at[i]);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(GLOBAL::getAtlas("Atlas_Box", boxes[i]));
        sr->SetSortingLayerName("Default");
    }
}

// The gold counter the coins fly to, at the top left of the interface.
engine::RectTransform* BuildCounter(engine::Camera* cam) {
    // The canvas is tied to the scene's camera, so the counter has a place in the view that
    // effects in the world can fly to.
    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvasGo->AddComponent<engine::CanvasScaler>();
    engine::RectTransform* counter =
        engine::RectTransform::CreateObject("GoldCounter", canvasGo->transform());
    // Anchored to the top left corner, the counter keeps its distance from that corner whatever
    // the shape of the screen.
    counter->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    counter->SetSizeDelta({100.f, 100.f});
    counter->SetAnchoredPosition({110.f, -110.f});
    auto* icon = counter->gameObject()->AddComponent<engine::Image>();
    icon->SetSprite(kit::Sprite("ingame_coin"));
    return counter;
}

void Build(engine::Scene&) {
    // The atlases are loaded first because BuildBackdrop looks its box sprites up by atlas name.
    GLOBAL::loadAtlas();
    engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The size is half the view's height, so y runs from -13 to 13 and the gift at -12 stands just
    // inside the bottom edge.
    cam->SetOrthographicSize(13.f);
    cam->SetBackgroundColor(engine::Color::FromBytes(120, 190, 235));

    BuildBackdrop();
    engine::RectTransform* counter = BuildCounter(cam);

    engine::GameObject* poolGo = engine::Prefabs::Instantiate(kEffectManagerPath);
    auto* pool = poolGo->GetComponent<BEGIEffectManager>();
    // The goal is set on the pool's own entry for the coin effect, found by using the effect type
    // as the index, and before the driver asks for a coin.
    if (auto* coin =
            pool->list_origin[static_cast<size_t>(Type::EFFECT_GET_COIN)]->GetComponent<EffectGatCoin>())
        coin->rt_goal = counter;

    engine::GameObject* markerGo = engine::Prefabs::Instantiate(kBestScoreMarkerPath);
    markerGo->transform()->SetLocalPosition({0.f, 7.f, 0.f});
    engine::GameObject* giftGo = engine::Prefabs::Instantiate(kRewardObjectPath);
    giftGo->transform()->SetLocalPosition({-3.6f, -12.f, 0.f});
    auto* gift = giftGo->GetComponent<RewardObjectController>();
    gift->tr_goal = counter;

    // AddComponent returns before Start runs, which leaves time to set the two references.
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<EffectsDemoDriver>();
    driver->marker = markerGo->GetComponent<BestScore>();
    driver->gift = gift;
}

}  // namespace

void RegisterEffectsDemo() {
    engine::SceneManager::RegisterScene("EffectsDemo", Build);
}

}  // namespace content::effects
