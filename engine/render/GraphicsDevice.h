#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GraphicsBackend.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class Material;

// The engine's only door to the graphics API: programs, textures, one
// dynamic vertex and index buffer, and the few states the 2D frame needs,
// through the backend the platform registered. The platform makes a context
// current, then calls Initialize; Shutdown before the context goes. Textures
// made under an earlier device are uploaded again (the generation changes).
class GraphicsDevice {
public:
    // The platform's backend, kept across devices; replacing it shuts the
    // active device down first. Without one, Initialize fails (logged).
    static void SetBackend(std::unique_ptr<GraphicsBackend> backend);
    static bool hasBackend();

    // False (logged) when the context is unusable or a program does not build.
    static bool Initialize();
    static void Shutdown();
    static bool active();
    // Changes with every Initialize; 0 while none is active.
    static uint32_t generation();
    // The framebuffer drawn into (0 is the context's own); the offscreen target sets its own.
    static void SetTargetFramebuffer(uint32_t framebuffer);

    // Textures: RGBA rows top row first; returns the handle (0 on failure).
    static uint32_t CreateTexture(int width, int height, const uint8_t* rgba, bool bilinear, bool repeat);
    static void UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba);
    // Rows `firstRow` .. firstRow+rows-1 (from the top) of a texture `width` wide.
    static void UpdateTextureRows(uint32_t handle, int firstRow, int width, int rows, const uint8_t* rgba);
    static void SetTextureSampling(uint32_t handle, bool bilinear, bool repeat);
    // On the upload thread only (TextureLoader), while the device is active:
    // see GraphicsBackend::CreateSharedTexture.
    static uint32_t CreateSharedTexture(int width, int height, bool bilinear, bool repeat);
    static bool FillSharedTexture(uint32_t handle, int firstRow, int width, int rows, const uint8_t* rgba);
    static bool FinishSharedTexture(uint32_t handle);
    static void DestroyTexture(uint32_t handle);

    // Cuts every clear and draw to this area of the framebuffer (a frame that
    // redraws only what changed); empty: nothing is cut.
    static void SetDamage(RectInt area);
    // Upright sprite rectangles as one instance each or as vertices and
    // indices: the same pixels, a third of the bytes per sprite. The backend
    // chooses when the device starts (instances on a GPU, vertices on a
    // software rasteriser); this overrides it for the device's lifetime.
    static void SetQuadInstancing(bool on);
    static bool quadInstancing();
    // Clears a rectangle of the framebuffer (pixels, origin bottom-left).
    static void Clear(RectInt area, bool color, Color clearColor, bool stencil);
    // Draws a built queue through a view's matrix into the viewport
    // (framebuffer pixels); clip rectangles are screen pixels, and the screen's
    // origin sits at `screenOrigin` in the framebuffer. Returns the draw calls made.
    // Batches whose texture is still being decoded (and draws do not wait) are
    // left out and counted in `texturesNotReady`.
    static int DrawQueue(const RenderQueue& queue, const Matrix4x4& viewProjection, RectInt viewport,
                         Vector2 screenOrigin, int* texturesNotReady = nullptr);

    // RGBA rows of the area, bottom row first (as the API reads them).
    static bool ReadPixels(RectInt area, std::vector<uint8_t>& out);

    // An offscreen colour + stencil target (headless); 0 on failure.
    static uint32_t CreateOffscreenTarget(int width, int height);
    static void DestroyOffscreenTarget(uint32_t framebuffer);

    // A one-line description of the driver ("OpenGL ES 3.2 Mesa … llvmpipe"); empty without a backend.
    static const char* description();
};

}  // namespace engine
