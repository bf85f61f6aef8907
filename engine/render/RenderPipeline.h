#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Camera;

// What a pass draws through: a camera's view, or the overlay (camera null)
// whose positions are screen pixels with the origin at the bottom-left.
struct RenderView {
    const Camera* camera = nullptr;
    Matrix4x4 viewProjection;
    // The pass's viewport in screen pixels.
    RectInt pixelRect;
    // What is in view, in the pass's space (world units or pixels): submitters
    // may skip what lies outside.
    Rect visibleRect;
    int screenWidth = 0;
    int screenHeight = 0;
};

// Counts of the last rendered frame.
struct RenderStats {
    int passes = 0;
    int drawCalls = 0;  // batches drawn (or that would be, without a device)
    int quads = 0;
    int renderersCulled = 0;
    int renderersDrawn = 0;
    // Draws left out because an opaque area drawn after them covers them
    // entirely (Graphic::opaqueInset): they make neither pixels nor damage.
    int drawsHidden = 0;
    // Batches left out because their texture was still being decoded: the
    // frame is incomplete, and a window keeps showing the one before.
    int texturesNotReady = 0;
    // False when the frame would have drawn exactly what the framebuffer
    // already holds: nothing was drawn, and the platform presents nothing.
    // The counts above are then the frame's as it stands (the one shown).
    bool drawn = true;
    // What was redrawn, in framebuffer pixels: all of it, or the few parts
    // where the frame differs from the one before when the framebuffer keeps
    // its pixels (SetPartialRedraw); none when nothing was drawn. A platform
    // that can presents only these parts. `damage` holds them all.
    std::vector<RectInt> damageRects;
    RectInt damage;
};

// The frame's drawing, step 6 of the frame: for every camera by depth, clear
// its viewport, collect the renderers it sees (its culling mask, its view
// rectangle), let the submitters add theirs (canvases on that camera,
// particles), sort, batch and draw; then the overlay pass for screen-space
// canvases. Without a graphics device everything up to the draw still runs,
// so sorting, culling and batching can be checked without a context.
class RenderPipeline {
public:
    // Called for every camera pass and once for the overlay pass, in the order added.
    using Submitter = std::function<void(const RenderView& view, RenderQueue& queue)>;
    static int AddSubmitter(Submitter submitter);
    static void RemoveSubmitter(int id);

    // Adds the render system to the engine's frame (the platform does this
    // after the engine was reset). Returns the system's id.
    static int Install();
    // Renders the frame now, unless it equals the last one drawn.
    static void Render();
    // The framebuffer lost what was drawn in it (a window uncovered, a canvas
    // resized, another context): the next frame is drawn whole.
    static void InvalidateFrame();
    // Whether the framebuffer keeps what was drawn into it from one frame to
    // the next (an offscreen target; a window that presents by copying a part
    // of its back buffer): then a frame that changes a part of the screen
    // redraws only that part, scissored. Off (the default): every frame drawn
    // is drawn whole. Reset turns it off.
    static void SetPartialRedraw(bool keepsPixels);

    // Where the screen sits in the framebuffer (the desktop letterboxes):
    // the screen's pixels are offset by (x, y) in a framebuffer of
    // framebufferWidth × framebufferHeight; the margins are cleared black.
    static void SetFramebufferLayout(int x, int y, int framebufferWidth, int framebufferHeight);

    // The screen's rectangle in the framebuffer.
    static RectInt screenRectInFramebuffer();

    static const RenderStats& lastFrameStats();
    // The queue of the last pass rendered (tests look at its batches).
    static const RenderQueue& lastQueue();
    // Renders the queue of one camera without drawing (tests): collect, cull, sort, batch.
    static const RenderQueue& BuildCameraQueue(const Camera& camera);

    // Removes the submitters and forgets the stats (engine reset).
    static void Reset();
};

}  // namespace engine
