#pragma once
#include <string>

namespace content {

// Registers every scene and prefab builder of the game with the engine.
// Called once at start-up, before the first scene loads.
void RegisterAll();

// The scene the game starts in when none is asked for.
std::string StartSceneName();

}  // namespace content
