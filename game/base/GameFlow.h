#pragma once
#include "engine/core/Routine.h"
#include "game/base/ED.h"

namespace engine {
class Object;
}

// The moves between the game's screens as the screens and the run ask for
// them. The shell's managers, which build those screens, carry them out and
// name themselves here as the game loads; everything below the shell asks
// through this, so that it never reaches up into the managers that include it.
class GameFlow {
public:
    virtual ~GameFlow() = default;

    // A scene started on its own (the flow state still None): the scene flow
    // takes the back key and the background pause, and the process data is
    // loaded as the start scene would have loaded it.
    virtual engine::Routine coStartAlone() = 0;
    // Switches to a screen, or to the scene that holds it.
    virtual void setFlow(ED::FlowState eState, engine::Object* obj) = 0;
    // Shows the current screen of the main scene again (the language changed).
    virtual void setRefreshScreen() = 0;

    // The main screen's own moves; the main scene is loaded when they are asked for.
    virtual bool HasMainScreen() const = 0;
    virtual void setPlay_InGame() = 0;
    virtual void setPlay_Story() = 0;
    virtual void setPlay_MoveFade(const char* strObj, ED::FlowState eNext) = 0;
    virtual void setPlay_Ads_Gold() = 0;
    virtual void setChangeUnit() = 0;
    // The gold a rewarded video gives now: the main screen's, or that of the
    // first video when no main screen is loaded.
    virtual int AdsGold() const = 0;

    // The flow the game runs on. Without one (a process that links no shell)
    // every request is logged as an error and does nothing.
    static GameFlow& Get();
    static void Set(GameFlow* flow);
};
