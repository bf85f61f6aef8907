#include "content/ContentRegistry.h"

#include "content/RenderDemo.h"
#include "content/ToolkitContent.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterAll() {
    // Scenes and prefabs register here as they are composed.
    RegisterRenderDemo();
    effects::RegisterEffectGetCoin();
    effects::RegisterEffectBestScore();
    effects::RegisterEffectJumpFinish();
    effects::RegisterEffectPerfectJump();
    effects::RegisterEffectPiece();
    effects::RegisterEffectManager();
    effects::RegisterBestScoreMarker();
    effects::RegisterRewardObject();
    effects::RegisterEffectsDemo();
    RegisterPopupPrefabs();
    RegisterSceneMoveEffectPrefab();
    RegisterToolkitDemo();
}

std::string StartSceneName() {
    // The start scene arrives with the boot sequence; until then the game
    // opens in whichever scene was registered first.
    const auto names = engine::SceneManager::SceneNames();
    return names.empty() ? std::string() : names.front();
}

}  // namespace content
