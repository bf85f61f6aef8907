#pragma once

namespace content::begin {

// "Begin": the start scene, with the game's emblem while everything loads.
inline constexpr const char* kSceneName = "Begin";
void RegisterBeginScene();

}  // namespace content::begin
