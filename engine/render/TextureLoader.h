#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/UploadContext.h"

namespace engine {

class Texture;
class TextureDecodeJob;

// Texture files are decoded on worker threads and uploaded to the graphics
// device on a thread of their own where the platform gives it a context
// (SetUploadContext), else on the game thread a slice at a time, so neither a scene's first
// draw nor an atlas first seen mid-play stalls a frame. A boot asks for the
// atlases it will need while its logo shows and watches the request; a
// texture drawn before its pixels are there is not drawn at all that frame
// (the window keeps showing the frame before), or, where every frame must
// show everything (headless pictures, tests), the draw waits for the worker.
class TextureLoader {
public:
    // A batch of textures asked for together.
    class Request {
    public:
        // 0 to 1: the share of the textures decoded and on the device.
        float progress() const;
        // Every texture is ready to draw (or failed to decode, which is logged).
        bool done() const;
        int count() const { return static_cast<int>(m_textures.size()); }

    private:
        friend class TextureLoader;
        std::vector<std::weak_ptr<Texture>> m_textures;
    };

    // Starts decoding every texture not already decoded or on its way; the
    // uploads follow in the frames after. Textures without a file are ready.
    static std::shared_ptr<Request> Preload(const std::vector<std::shared_ptr<Texture>>& textures);

    // The game thread's share, once a frame before drawing: uploads decoded
    // pixels in slices of `sliceBytes` for about `seconds` (one slice at least).
    static void UploadSlices(double seconds = kUploadSeconds, size_t sliceBytes = kSliceBytes);
    // Finishes every decode and upload asked for (a scene that must start
    // complete, tests).
    static void FinishAll();

    // Whether a draw of a texture still decoding waits for it (true, the
    // default: every frame complete) or skips it and reports the frame
    // incomplete (a window, which then keeps its previous frame).
    static bool waitAtDraw();
    static void SetWaitAtDraw(bool wait);

    // Pictures the platform decodes itself, in a form the engine has no
    // decoder for: a browser decodes WebP off the page's thread and uploads
    // the result straight to the device. `upload` makes the device's texture
    // of `file` (the size its header gave) with the sampling asked; `pixels`
    // gives RGBA rows, top row first, for a texture the game reads. Only files
    // ending in ".webp" or ".avif" go to them. Each answers Ready, Failed, or NotYet when
    // the platform is still decoding the file: the decode is then tried again
    // on a later frame, and a draw that needs it goes without it meanwhile.
    enum class PlatformResult { Ready, Failed, NotYet };
    struct PlatformImages {
        std::function<PlatformResult(const std::filesystem::path& file, int width, int height, bool bilinear,
                                     bool repeat, uint32_t& handle)>
            upload;
        std::function<PlatformResult(const std::filesystem::path& file, int width, int height,
                                     std::vector<uint8_t>& rgba)>
            pixels;
    };
    static void SetPlatformImages(PlatformImages images);

    // Hands the whole pages of memory inside [data, data + bytes) back to
    // the system, their bytes reading as zero afterwards; false when it
    // cannot. The platform's (set before anything decodes): with it a texture
    // going up in bands frees the rows it has sent, so that it costs its size
    // once while it is made, not twice; without it nothing is handed back.
    using ForgetMemory = bool (*)(void* data, size_t bytes);
    static void SetForgetMemory(ForgetMemory forget);

    // How many decodes are queued or running.
    static int pendingDecodes();

    // The platform's second context (UploadContext), given once its device is
    // up: from then on each decoded texture is made whole on a thread of its
    // own, and a draw only takes the finished handle, so the game thread never
    // spends a frame on a big atlas. Null takes it back (the thread finishes
    // what it holds with the pixels only); the device does so itself before it
    // shuts down. Without one, uploads are the game thread's, in slices.
    static void SetUploadContext(std::unique_ptr<UploadContext> context);
    // The same with a thread for each context.
    static void SetUploadContexts(std::vector<std::unique_ptr<UploadContext>> contexts);
    // How many upload contexts a platform makes. One: a driver may write one
    // texture at a time whatever the threads (Mesa holds a lock of the share
    // group for it), and the bands already put what a draw waits for first.
    static constexpr int kUploadThreads = 1;
    static bool uploadsOnThread();
    // The game thread's draws of a frame, which the upload threads keep out
    // of the way of (a driver holds its draws while a texture is written),
    // and whether the frame lacked a texture still on its way: while frames
    // do, the upload threads begin no texture that no draw has asked for.
    static void BeginDraw();
    static void EndDraw(bool whole);

    // Three milliseconds of a 16.7 ms frame go to uploads, in 2 MB slices: the
    // frame keeps its time on any device, a fast one takes a big atlas in a
    // few frames, a slow one in more.
    static constexpr double kUploadSeconds = 0.003;
    static constexpr size_t kSliceBytes = 2u << 20;

private:
    friend class Texture;
    friend class TextureDecodeJob;
    // Queues the decode of a texture's file on the workers.
    static std::shared_ptr<TextureDecodeJob> StartDecode(const Texture& texture);
    // Queues a decode again behind the others (the platform is not done with its file).
    static void Later(std::shared_ptr<TextureDecodeJob> job);
    // Moves a queued decode ahead of the others (a draw needs it).
    static void Hurry(const std::shared_ptr<TextureDecodeJob>& job);
    // A decode that finished with its pixels before the upload threads
    // started goes to them now; false when it stays the game thread's.
    static bool UploadOnThread(const std::shared_ptr<TextureDecodeJob>& job);
    static void Track(const std::shared_ptr<Texture>& texture);
    // A released texture is no longer waited for (Texture::Release).
    static void Forget(const Texture& texture);
};

}  // namespace engine
