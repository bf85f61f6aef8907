#pragma once
#include <memory>

#include "engine/render/GraphicsBackend.h"

namespace engine {

// The graphics backend on OpenGL ES 3.0: a program per kind of sprite
// drawing, one dynamic vertex and index buffer. Shared by the platforms whose contexts
// speak ES 3.0 (SDL's window, EGL's offscreen surface; WebGL 2 is the same API).
// Declared without the GL headers, which stay in this folder.
class GlesGraphics final : public GraphicsBackend {
public:
    bool Initialize() override;
    void Shutdown() override;
    const char* description() const override;
    void SetTargetFramebuffer(uint32_t framebuffer) override;

    uint32_t CreateTexture(int width, int height, const uint8_t* rgba, bool bilinear, bool repeat) override;
    void UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) override;
    void UpdateTextureRows(uint32_t handle, int firstRow, int width, int rows, const uint8_t* rgba) override;
    void SetTextureSampling(uint32_t handle, bool bilinear, bool repeat) override;
    uint32_t CreateSharedTexture(int width, int height, bool bilinear, bool repeat) override;
    bool FillSharedTexture(uint32_t handle, int firstRow, int width, int rows, const uint8_t* rgba) override;
    bool FinishSharedTexture(uint32_t handle) override;
    void DestroyTexture(uint32_t handle) override;

    void SetDamage(RectInt area) override;
    void SetQuadInstancing(bool on) override;
    bool quadInstancing() const override;
    void Clear(RectInt area, bool color, Color clearColor, bool stencil) override;
    int DrawQueue(const RenderQueue& queue, const Matrix4x4& viewProjection, RectInt viewport,
                  Vector2 screenOrigin, int* texturesNotReady) override;
    bool ReadPixels(RectInt area, std::vector<uint8_t>& out) override;

    uint32_t CreateOffscreenTarget(int width, int height) override;
    void DestroyOffscreenTarget(uint32_t framebuffer) override;
};

std::unique_ptr<GraphicsBackend> CreateGlesGraphics();
// Makes it the graphics backend unless there is one (replacing it would end
// the device in use).
void RegisterGlesGraphics();

}  // namespace engine
