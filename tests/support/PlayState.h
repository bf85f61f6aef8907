#pragma once
#include "game/base/GLOBAL.h"
#include "game/base/SpriteManager.h"
#include "game/play/BoxPattern.h"

namespace testsupport {

// What outlives a scene in the process, put back as a fresh launch has it,
// so that loading the play scene is a start on its own again.
inline void ResetPlayState() {
    GLOBAL::eFlowState = ED::FlowState::None;
    GLOBAL::eInGameState = ED::InGameState::None;
    GLOBAL::eStartType = ED::StartType::End;
    GLOBAL::bIsPause = false;
    GLOBAL::bIsSceneMove = false;
    GLOBAL::bIsBackKey = true;
    BoxPattern::Release();
    // The atlases a game loaded, in the global table and in the sprite
    // registry, would keep their textures for the next test.
    GLOBAL::releaseAtlas();
    SpriteManager::Release();
}

}  // namespace testsupport
