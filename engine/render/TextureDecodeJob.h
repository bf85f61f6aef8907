#pragma once
// Private to engine/render: the texture pipeline's shared state.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Mutex.h"

// Decodes run on worker threads wherever the platform has them; a browser
// page built without them decodes on the game thread (TextureLoader.cpp).
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define SKYHOP_DECODE_THREADS 1
#else
#define SKYHOP_DECODE_THREADS 0
#endif

namespace engine {

// One file's decode, shared by the texture that asked, a decode worker and,
// where there is one, an upload thread. What it decodes is fixed before any
// thread sees it; what the decode gives is the job's, under its lock. A
// texture dropped while its decode is on its way says so (Abandon): the
// workers then skip it, and nobody reads what it would have given. With an
// upload thread, the decoded pixels go on to it and the job finishes with the
// device's texture instead of the pixels.
class TextureDecodeJob : public std::enable_shared_from_this<TextureDecodeJob> {
public:
    // The file and how its texture samples.
    struct Source {
        std::filesystem::path file;
        std::filesystem::path readyFile;  // the ".tex" beside it, when there is one
        int width = 0, height = 0;
        bool upload = false;  // may be made whole on an upload thread after the decode
        bool bilinear = true, repeat = false;
        bool opaque = false;  // what the file's header says, for a decode the platform makes
    };

    // What the decode gave, handed to the texture once the job is finished.
    struct Result {
        bool ok = false;
        bool opaque = false;  // every pixel's alpha full
        std::vector<uint8_t> pixels;
        uint32_t handle = 0;      // made whole on an upload thread: the device's texture, no pixels
        uint32_t generation = 0;  // of the device the handle belongs to
    };

    explicit TextureDecodeJob(Source source);
    TextureDecodeJob(const TextureDecodeJob&) = delete;
    TextureDecodeJob& operator=(const TextureDecodeJob&) = delete;
    // A handle nobody took is deleted on the game thread at its next frame.
    ~TextureDecodeJob();

    const std::filesystem::path file;
    const std::filesystem::path readyFile;
    const int width, height;
    const bool upload;
    const bool bilinear, repeat;

    // On a worker.
    void Run();
    // A picture the platform decodes (TextureLoader::SetPlatformImages).
    void RunOnPlatform();
    // Marks the job done and wakes whoever waits for it.
    void Finish();
    // True once the pixels are there (or failed); with `wait`, waits for that.
    bool Finished(bool wait);
    // The decode's result, taken out: once Finished.
    Result TakeResult();
    // The pixels of `file`, from `readyFile` when it has them; false when neither decodes.
    static bool DecodeFiles(const std::filesystem::path& file, const std::filesystem::path& readyFile,
                            int width, int height, std::vector<uint8_t>& rgba, bool& opaque);

    // The texture that asked is gone; called by it as it goes.
    void Abandon() { m_abandoned.store(true, std::memory_order_release); }
    bool abandoned() const { return m_abandoned.load(std::memory_order_acquire); }

    // The upload thread's side. The decode succeeded (a failed one reaches the
    // upload thread too, to let go of the storage made meanwhile).
    bool Succeeded();
    // The decoded pixels, taken while their texture is made on an upload
    // thread, and given back when it is not.
    std::vector<uint8_t> TakePixels();
    void RestorePixels(std::vector<uint8_t> pixels);
    // The texture is whole on the device: the job finishes with its handle.
    void Made(uint32_t handle, uint32_t generation);
    // A decode that finished with its pixels before the upload threads came
    // goes to them once: true when it does, and it is unfinished again.
    bool Requeue();

private:
    Mutex m_mutex;
    ConditionVariable m_finishedSignal;
    bool m_finished SKYHOP_GUARDED_BY(m_mutex) = false;
    bool m_requeued SKYHOP_GUARDED_BY(m_mutex) = false;
    Result m_result SKYHOP_GUARDED_BY(m_mutex);
    std::atomic<bool> m_abandoned{false};
};

}  // namespace engine
