#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQueue.h"

namespace engine {

// What GraphicsDevice asks of a graphics API. The platform registers one
// (OpenGL ES 3.0 on the desktop and headless, WebGL 2 later) before it makes
// its context; the engine itself calls no graphics API. GraphicsDevice keeps
// which device is active and its generation, and calls the drawing members
// only while one is.
class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;

    // The context is current; false (logged) when it is unusable.
    virtual bool Initialize() = 0;
    virtual void Shutdown() = 0;
    virtual const char* description() const = 0;
    virtual void SetTargetFramebuffer(uint32_t framebuffer) = 0;

    virtual uint32_t CreateTexture(int width, int height, const uint8_t* rgba, bool bilinear,
                                   bool repeat) = 0;
    virtual void UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) = 0;
    // Rows `firstRow` .. firstRow+rows-1 (from the top) of a texture `width` wide.
    virtual void UpdateTextureRows(uint32_t handle, int firstRow, int width, int rows,
                                   const uint8_t* rgba) = 0;
    virtual void SetTextureSampling(uint32_t handle, bool bilinear, bool repeat) = 0;
    // On the upload thread, whose current context shares the device's objects
    // (UploadContext), touching nothing of the game thread's context: a
    // texture's storage, then its rows a band at a time, then finished, so the
    // game thread can draw it as soon as it takes the handle. A driver holds
    // its textures' lock for a whole upload, the game thread's draws included:
    // bands keep each hold short. 0 when this backend cannot (the game thread
    // then uploads as before).
    virtual uint32_t CreateSharedTexture(int /*width*/, int /*height*/, bool /*bilinear*/, bool /*repeat*/) {
        return 0;
    }
    // Rows `firstRow` .. firstRow+rows-1 (from the top) of a texture `width`
    // wide; false when the driver reported an error (out of memory).
    virtual bool FillSharedTexture(uint32_t /*handle*/, int /*firstRow*/, int /*width*/, int /*rows*/,
                                   const uint8_t* /*rgba*/) {
        return false;
    }
    // Waits until the commands that made it are done, so that another context
    // draws it whole. False, with the texture deleted, when the driver
    // reported an error.
    virtual bool FinishSharedTexture(uint32_t /*handle*/) { return false; }
    virtual void DestroyTexture(uint32_t handle) = 0;

    // From now on every clear and draw is cut to `area` of the framebuffer
    // (pixels, origin bottom-left); empty: nothing is cut. A backend that
    // ignores it draws whole frames, which gives the same picture.
    virtual void SetDamage(RectInt /*area*/) {}
    // Whether upright rectangles (RenderQueue::drawnIsRect) go to the device as
    // one instance each rather than four vertices and six indices. Initialize
    // chooses (on where instances are cheap: a GPU); this overrides it until
    // the next. Either way gives the same pixels.
    virtual void SetQuadInstancing(bool /*on*/) {}
    virtual bool quadInstancing() const { return false; }
    virtual void Clear(RectInt area, bool color, Color clearColor, bool stencil) = 0;
    // Leaves out the batches whose texture is still being decoded (when draws
    // do not wait for it), counting them in `texturesNotReady` when given.
    virtual int DrawQueue(const RenderQueue& queue, const Matrix4x4& viewProjection, RectInt viewport,
                          Vector2 screenOrigin, int* texturesNotReady) = 0;
    virtual bool ReadPixels(RectInt area, std::vector<uint8_t>& out) = 0;

    virtual uint32_t CreateOffscreenTarget(int width, int height) = 0;
    virtual void DestroyOffscreenTarget(uint32_t framebuffer) = 0;
};

}  // namespace engine
