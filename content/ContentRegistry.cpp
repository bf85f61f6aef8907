#include "content/ContentRegistry.h"

#include "content/ToolkitContent.h"
#include "content/begin/BeginScene.h"
#include "content/effects/EffectPrefabs.h"
#include "content/gallery/GalleryContent.h"
#include "content/main/MainScene.h"
#include "content/play/InGameDisplay.h"
#include "content/play/InGameScene.h"
#include "content/story/StoryScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterAll() {
    // Scenes and prefabs register here as they are composed.
    effects::RegisterEffectGetCoin();
    effects::RegisterEffectBestScore();
    effects::RegisterEffectJumpFinish();
    effects::RegisterEffectPerfectJump();
    effects::RegisterEffectPiece();
    effects::RegisterEffectManager();
    effects::RegisterBestScoreMarker();
    effects::RegisterRewardObject();
    RegisterPopupPrefabs();
    RegisterGamesScreenPrefabs();
    RegisterSceneMoveEffectPrefab();
    play::RegisterPlayDisplay();
    play::RegisterUnitPrefabs();
    play::RegisterInGameScene();
    gallery::RegisterGalleryScreen();
    gallery::RegisterPiecePopups();
    story::RegisterStoryScene();
    main::RegisterMainScene();
    begin::RegisterBeginScene();
}

std::string StartSceneName() {
    // The game opens on its start scene; a build without it falls back to
    // the play scene started on its own, then to the demo.
    for (const char* name : {begin::kSceneName, "InGame", "RenderDemo"})
        if (engine::SceneManager::HasScene(name))
            return name;
    const auto names = engine::SceneManager::SceneNames();
    return names.empty() ? std::string() : names.front();
}

}  // namespace content
