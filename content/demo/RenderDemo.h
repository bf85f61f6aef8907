#pragma once

namespace content {

// "RenderDemo": a still scene that shows what the renderer does — sprites
// from the atlases on several sorting layers, a sprite mask part-way through
// its reveal, a cut-off wipe, a glow — and, on top, the interface.
void RegisterRenderDemo();

}  // namespace content
