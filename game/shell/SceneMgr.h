#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/ED.h"
#include "game/base/SingletonDontDestroyed.h"

// Moves the player between the game's scenes and owns the device's back key
// and the reaction to the application going to the background. It lives for
// the whole process; the screens inside the main scene are the main scene's
// own business.
class SceneMgr : public SingletonDontDestroyed<SceneMgr> {
public:
    SceneMgr() = default;
    SceneMgr(const SceneMgr& other) = default;

    // Switches to a screen: the scene-level moves load "Main", "InGame" or
    // "Story"; moves between the main scene's own screens go to that scene.
    void setFlow(ED::FlowState eState, engine::Object* obj);
    // Shows the current screen of the main scene again (after the language
    // changed); nothing outside the main scene's screens.
    void setRefreshScreen();
    void cbGameExitResult(bool bIsResult);

    void Update() override;
    void OnApplicationPause(bool bIsPaused) override;

    // One press of the back key.
    void processBackKey();
    // Tells the player, once per process, that a save did not reach the disk
    // (a full disk, a folder that refuses writes), or that this device keeps
    // nothing (a browser without storage) or another tab keeps the saves: on
    // the main screen or the gallery, never in the middle of a run.
    void processSaveFailure();
    // The text key of what there is to say about the saves; null when all is well.
    static const char* SaveProblemMessage();

private:
    bool m_bIsSaveFailShown = false;
    // Where the resources come in parts (a browser page), a move waits for
    // its part behind the screen it leaves, with the share that has come.
    engine::Routine coWaitForResources();
    bool m_bIsWaiting = false;
    ED::FlowState m_eWaitingFor = ED::FlowState::None;
};
