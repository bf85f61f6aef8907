/*
 * Forwards graphics calls to the one registered backend and tracks whether a device is active.
 * SetBackend comes first, then Initialize, and only then do textures and drawing reach the
 * backend; without an active device those calls do nothing and return 0 or false. The shared
 * texture calls and a few settings ask only for a backend. Each successful Initialize gives a new
 * generation, by which a texture's owner can tell that its handle belongs to an earlier device.
 */
#include "engine/render/GraphicsDevice.h"

#include "engine/core/Debug.h"
#include "engine/render/TextureLoader.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<GraphicsBackend> backend;
    bool active = false;
    // Counted here and not by the backend, so a texture of a device of an
    // earlier backend never passes for one of the current device.
    uint32_t generation = 0;
    // Kept apart from generation, which Shutdown sets to 0: the first device is 1, then 0 while
    // none is active, and the next is 2, not 1 again.
    uint32_t generationCounter = 0;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

void GraphicsDevice::SetBackend(std::unique_ptr<GraphicsBackend> backend) {
    // The old backend must shut its device down while it still exists; the assignment below
    // destroys it.
    Shutdown();
    S().backend = std::move(backend);
}

bool GraphicsDevice::hasBackend() {
    return S().backend != nullptr;
}

bool GraphicsDevice::Initialize() {
    State& s = S();
    // A repeated call keeps the running device and its generation, so existing textures stay
    // valid.
    if (s.active)
        return true;
    if (!s.backend) {
        Debug::LogError("GraphicsDevice: the platform registered no graphics backend");
        return false;
    }
    if (!s.backend->Initialize())
        return false;
    // Set only once the backend has succeeded, so a failed start leaves the device inactive and
    // uses up no generation.
    s.active = true;
    s.generation = ++s.generationCounter;
    return true;
}

void GraphicsDevice::Shutdown() {
    State& s = S();
    if (!s.active)
        return;
    // The upload thread's context shares this device's objects: it goes first.
    TextureLoader::SetUploadContext(nullptr);
    // Only the device ends here: the backend object stays registered, and Initialize can start it
    // again.
    s.backend->Shutdown();
    s.active = false;
    s.generation = 0;
}

bool GraphicsDevice::active() {
    return S().active;
}
uint32_t GraphicsDevice::generation() {
    return S().generation;
}
const char* GraphicsDevice::description() {
    return S().backend ? S().backend->description() : "";
}

void GraphicsDevice::SetTargetFramebuffer(uint32_t framebuffer) {
    // Kept by the backend while no device is active, for the next one.
    if (S().backend)
        S().backend->SetTargetFramebuffer(framebuffer);
}

uint32_t GraphicsDevice::CreateTexture(int width, int height, const uint8_t* rgba, bool bilinear,
                                       bool repeat) {
    // Without a device the handle is 0, the same answer as a failed creation.
    return S().active ? S().backend->CreateTexture(width, height, rgba, bilinear, repeat) : 0;
}
void GraphicsDevice::UpdateTexture(uint32_t handle, int width, int height, const uint8_t* rgba) {
    if (S().active)
        S().backend->UpdateTexture(handle, width, height, rgba);
}
void GraphicsDevice::UpdateTextureRows(uint32_t handle, int firstRow, int width, int rows,
                                       const uint8_t* rgba) {
    if (S().active)
        S().backend->UpdateTextureRows(handle, firstRow, width, rows, rgba);
}
void GraphicsDevice::SetTextureSampling(uint32_t handle, bool bilinear, bool repeat) {
    if (S().active)
        S().backend->SetTextureSampling(handle, bilinear, repeat);
}
// The backend stays while the device is active, and the upload thread is
// stopped before the device shuts down or the backend is replaced.
uint32_t GraphicsDevice::CreateSharedTexture(int width, int height, bool bilinear, bool repeat) {
    return S().backend ? S().backend->CreateSharedTexture(width, height, bilinear, repeat) : 0;
}
bool GraphicsDevice::FillSharedTexture(uint32_t handle, int firstRow, int width, int rows,
                                       const uint8_t* rgba) {
    return S().backend && S().backend->FillSharedTexture(handle, firstRow, width, rows, rgba);
}
bool GraphicsDevice::FinishSharedTexture(uint32_t handle) {
    return S().backend && S().backend->FinishSharedTexture(handle);
}

void GraphicsDevice::DestroyTexture(uint32_t handle) {
    // After Shutdown this does nothing, so textures may outlive the device. Generations are not
    // compared here: while a device is active, the handle must be one of its own.
    if (S().active)
        S().backend->DestroyTexture(handle);
}

void GraphicsDevice::SetDamage(RectInt area) {
    if (S().active)
        S().backend->SetDamage(area);
}
void GraphicsDevice::SetQuadInstancing(bool on) {
    // Reaches the backend even with no device active, but Initialize makes its own choice, so an
    // override has to come after it.
    if (S().backend)
        S().backend->SetQuadInstancing(on);
}
bool GraphicsDevice::quadInstancing() {
    return S().backend && S().backend->quadInstancing();
}
void GraphicsDevice::Clear(RectInt area, bool color, Color clearColor, bool stencil) {
    if (S().active)
        S().backend->Clear(area, color, clearColor, stencil);
}
int GraphicsDevice::DrawQueue(const RenderQueue& queue, const Matrix4x4& viewProjection, RectInt viewport,
                              Vector2 screenOrigin, int* texturesNotReady) {
    // With no device, texturesNotReady is left untouched, so a caller that reads it must set it
    // beforehand.
    return S().active
               ? S().backend->DrawQueue(queue, viewProjection, viewport, screenOrigin, texturesNotReady)
               : 0;
}
bool GraphicsDevice::ReadPixels(RectInt area, std::vector<uint8_t>& out) {
    // On false for want of a device, `out` keeps whatever it held before.
    return S().active && S().backend->ReadPixels(area, out);
}

uint32_t GraphicsDevice::CreateOffscreenTarget(int width, int height) {
    return S().active ? S().backend->CreateOffscreenTarget(width, height) : 0;
}
void GraphicsDevice::DestroyOffscreenTarget(uint32_t framebuffer) {
    if (S().active)
        S().backend->DestroyOffscreenTarget(framebuffer);
}

}  // namespace engine
