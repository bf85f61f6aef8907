#include "content/ContentRegistry.h"

#include "content/RenderDemo.h"
#include "content/ToolkitContent.h"
#include "content/effects/EffectPrefabs.h"
#include "content/play/InGameDisplay.h"
#include "content/play/InGameScene.h"
#include "content/story/StoryScene.h"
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
    RegisterGamesScreenPrefabs();
    RegisterSceneMoveEffectPrefab();
    RegisterToolkitDemo();
    play::RegisterPlayDisplay();
    play::RegisterUnitPrefabs();
    play::RegisterInGameScene();
    story::RegisterStoryScene();
}

std::string StartSceneName() {
    // The start scene comes with the boot sequence, and the direct start of
    // the play scene with the run; until they exist the game opens on the
    // demo of everything it can show.
    for (const char* name : {"Begin", "InGame", "RenderDemo"})
        if (engine::SceneManager::HasScene(name))
            return name;
    const auto names = engine::SceneManager::SceneNames();
    return names.empty() ? std::string() : names.front();
}

}  // namespace content
