#pragma once

// The demo and benchmark scenes: stills and stages for trying a part of the
// game on its own, for screenshots and for the benchmarks. They live beside
// the game's content, not in it, so that the content the game ships holds
// only what a player can reach; the `skyhop` program, the tests and the
// benchmarks that start them link them.
namespace content::demo {

// Registers every scene below with the engine. Called once, after
// content::RegisterAll (the demos are built from the game's own prefabs).
void RegisterAll();

}  // namespace content::demo

namespace content {
// "ToolkitDemo": a still that shows the shared pieces together, and the
// "PopupDemo_…" stills of each dialog over the same screen and menu bar.
void RegisterToolkitDemo();
}  // namespace content

namespace content::effects {
// "EffectsDemo": every effect playing over a bit of the play scene's sky.
void RegisterEffectsDemo();
}  // namespace content::effects

namespace content::play {
// "DisplayDemo", "DisplayDemo_Continue", "DisplayDemo_Pause": the in-game
// display over a still of the play scene, as it is, with the continue popup
// and with the pause.
void RegisterDisplayDemo();
}  // namespace content::play

namespace content::gallery {
// "GalleryDemo": the gallery on its own, with the data the game would have
// loaded, for trying it out and for its screenshots.
void RegisterGalleryDemo();
}  // namespace content::gallery
