#include "engine/render/TextureLoader.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Mutex.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureDecodeJob.h"
#include "engine/render/TextureFile.h"
#include "engine/render/UploadQueue.h"

namespace engine {

namespace {

std::atomic<TextureLoader::ForgetMemory>& ForgetHook() {
    static std::atomic<TextureLoader::ForgetMemory> forget{nullptr};
    return forget;
}

// The first `bytes` of a texture's pixels are on the device already and
// never read again: the memory they fill goes back to the system at once.
bool ForgetBytes(std::vector<uint8_t>& pixels, size_t bytes) {
    const TextureLoader::ForgetMemory forget = ForgetHook().load(std::memory_order_acquire);
    return forget && forget(pixels.data(), std::min(bytes, pixels.size()));
}

TextureLoader::PlatformImages& Images() {
    static TextureLoader::PlatformImages images;
    return images;
}

// A file only the platform decodes (the browser's WebP and AVIF).
bool IsPlatformImage(const std::filesystem::path& file) {
    return Texture::IsBrowserPicture(file);
}

}  // namespace

void TextureLoader::SetPlatformImages(PlatformImages images) {
    Images() = std::move(images);
}

void TextureLoader::SetForgetMemory(ForgetMemory forget) {
    ForgetHook().store(forget, std::memory_order_release);
}

bool TextureDecodeJob::DecodeFiles(const std::filesystem::path& file, const std::filesystem::path& readyFile,
                                   int width, int height, std::vector<uint8_t>& rgba, bool& opaque) {
    if (IsPlatformImage(file)) {
        // Only when the platform has the picture at hand; a job waits for it otherwise.
        if (!Images().pixels ||
            Images().pixels(file, width, height, rgba) != TextureLoader::PlatformResult::Ready ||
            rgba.size() != static_cast<size_t>(width) * height * 4)
            return false;
        opaque = Texture::AllOpaque(rgba);
        return true;
    }
    if (!readyFile.empty()) {
        std::string error;
        if (TextureFile::Read(readyFile, width, height, rgba, opaque, error))
            return true;
        Debug::LogWarning("Texture: \"{}\" is not usable ({}); decoding the PNG", readyFile.string(), error);
    }
    // Only a PNG whose every chunk lies inside the file reaches the decoder
    // (Texture::IsWholePng): a damaged length would have it reserve gigabytes.
    int w = 0, h = 0, channels = 0;
    const std::optional<std::string> bytes =
        FileUtil::ReadFile(file, FileUtil::kDefaultReadLimit, nullptr, FileUtil::Links::Follow);
    stbi_uc* data = nullptr;
    if (bytes && Texture::IsWholePng(*bytes) && bytes->size() <= static_cast<std::size_t>(INT32_MAX))
        data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                     static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    const bool good = data && w == width && h == height;
    if (good) {
        rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
        opaque = Texture::AllOpaque(rgba);
    }
    if (data)
        stbi_image_free(data);
    return good;
}

namespace {

// Handles made on the upload thread whose texture was gone before it took
// them. Deleted on the game thread, whose context is certainly current; never
// destroyed itself, since jobs can outlive every other static at exit.
struct Graveyard {
    Mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> handles SKYHOP_GUARDED_BY(mutex);  // handle, device generation

    void Bury(uint32_t handle, uint32_t generation) {
        MutexLock lock(mutex);
        handles.emplace_back(handle, generation);
    }
};
Graveyard& Buried() {
    static Graveyard* graves = new Graveyard();
    return *graves;
}

void DeleteBuried() {
    std::vector<std::pair<uint32_t, uint32_t>> handles;
    {
        Graveyard& graves = Buried();
        MutexLock lock(graves.mutex);
        handles.swap(graves.handles);
    }
    // One of an earlier device went with its context.
    for (const auto& [handle, generation] : handles)
        if (generation == GraphicsDevice::generation())
            GraphicsDevice::DestroyTexture(handle);
}

bool QueueUpload(const std::shared_ptr<TextureDecodeJob>& job);

}  // namespace

TextureDecodeJob::TextureDecodeJob(Source source)
    : file(std::move(source.file)),
      readyFile(std::move(source.readyFile)),
      width(source.width),
      height(source.height),
      upload(source.upload),
      bilinear(source.bilinear),
      repeat(source.repeat) {
    m_result.opaque = source.opaque;
}

TextureDecodeJob::~TextureDecodeJob() {
    // The last owner is going: nobody else can reach the result.
    if (m_result.handle)
        Buried().Bury(m_result.handle, m_result.generation);
}

void TextureDecodeJob::Run() {
    if (IsPlatformImage(file)) {
        RunOnPlatform();
        return;
    }
    std::vector<uint8_t> out;
    bool solid = false;
    // Nobody would read the pixels of a texture already gone.
    const bool good = !abandoned() && DecodeFiles(file, readyFile, width, height, out, solid);
    {
        MutexLock lock(m_mutex);
        m_result.pixels = std::move(out);
        m_result.ok = good;
        m_result.opaque = solid;
    }
    // A failed one too, when it goes up: the upload thread may have made its storage.
    if (upload && QueueUpload(shared_from_this()))
        return;
    Finish();
}

void TextureDecodeJob::RunOnPlatform() {
    // Nobody would take the texture of a picture already let go.
    if (abandoned()) {
        Finish();
        return;
    }
    using Result = TextureLoader::PlatformResult;
    Result result = Result::Failed;
    uint32_t made = 0;
    std::vector<uint8_t> out;
    // The platform makes the device's texture itself; the pixels pass through
    // the game's memory only when the game reads them.
    if (upload && Images().upload)
        result = Images().upload(file, width, height, bilinear, repeat, made);
    else if (Images().pixels)
        result = Images().pixels(file, width, height, out);
    if (result == Result::NotYet) {
        TextureLoader::Later(shared_from_this());
        return;
    }
    {
        MutexLock lock(m_mutex);
        if (upload) {
            m_result.handle = made;
            m_result.generation = GraphicsDevice::generation();
            m_result.ok = result == Result::Ready && made != 0;
        } else {
            m_result.ok = result == Result::Ready && out.size() == static_cast<size_t>(width) * height * 4;
            m_result.opaque = m_result.ok && Texture::AllOpaque(out);
            m_result.pixels = std::move(out);
        }
    }
    Finish();
}

void TextureDecodeJob::Finish() {
    MutexLock lock(m_mutex);
    m_finished = true;
    m_finishedSignal.NotifyAll();
}

TextureDecodeJob::Result TextureDecodeJob::TakeResult() {
    MutexLock lock(m_mutex);
    return std::exchange(m_result, Result{});
}

bool TextureDecodeJob::Succeeded() {
    MutexLock lock(m_mutex);
    return m_result.ok;
}

std::vector<uint8_t> TextureDecodeJob::TakePixels() {
    MutexLock lock(m_mutex);
    return std::exchange(m_result.pixels, {});
}

void TextureDecodeJob::RestorePixels(std::vector<uint8_t> pixels) {
    MutexLock lock(m_mutex);
    m_result.pixels = std::move(pixels);
}

void TextureDecodeJob::Made(uint32_t handle, uint32_t generation) {
    MutexLock lock(m_mutex);
    m_result.handle = handle;
    m_result.generation = generation;
    std::vector<uint8_t>().swap(m_result.pixels);
}

bool TextureDecodeJob::Requeue() {
    MutexLock lock(m_mutex);
    if (!m_result.ok || !upload || m_requeued || m_result.handle || m_result.pixels.empty())
        return false;
    m_requeued = true;
    m_finished = false;
    return true;
}

namespace {

#if SKYHOP_DECODE_THREADS
// A few workers: the big atlases decode side by side while the game thread
// keeps its frames, leaving a core to it, and only a few decoded atlases wait
// for upload at a time.
int WorkerCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

class Workers {
public:
    ~Workers() {
        {
            MutexLock lock(m_mutex);
            m_stopping = true;
        }
        m_wake.NotifyAll();
        for (std::thread& t : m_threads)
            t.join();
    }

    void Push(std::shared_ptr<TextureDecodeJob> job) {
        {
            MutexLock lock(m_mutex);
            if (m_threads.empty())
                for (int i = 0, n = WorkerCount(); i < n; ++i)
                    m_threads.emplace_back([this] { Work(); });
            m_queue.push_back(std::move(job));
            ++m_pending;
        }
        m_wake.NotifyOne();
    }

    // A draw waits for this one: it goes before the others still queued.
    void Hurry(const std::shared_ptr<TextureDecodeJob>& job) {
        MutexLock lock(m_mutex);
        MoveToFront(m_queue, job);
    }

    int pending() {
        MutexLock lock(m_mutex);
        return m_pending;
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<TextureDecodeJob> job;
            {
                MutexLock lock(m_mutex);
                while (!m_stopping && m_queue.empty())
                    m_wake.Wait(lock);
                if (m_stopping)
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            job->Run();
            MutexLock lock(m_mutex);
            --m_pending;
        }
    }

    Mutex m_mutex;
    ConditionVariable m_wake;
    std::deque<std::shared_ptr<TextureDecodeJob>> m_queue SKYHOP_GUARDED_BY(m_mutex);
    std::vector<std::thread> m_threads SKYHOP_GUARDED_BY(m_mutex);
    int m_pending SKYHOP_GUARDED_BY(m_mutex) = 0;
    bool m_stopping SKYHOP_GUARDED_BY(m_mutex) = false;
};
#else
// A browser page without threads (no shared memory across origins without
// special headers) decodes on the game thread instead: one file a frame,
// before the uploads, so a boot's atlases still arrive while the logo plays,
// and a file a draw waits for at once. The ready-to-draw copies make a file's
// decode a short unpacking rather than a PNG's inflate.
class Workers {
public:
    void Push(std::shared_ptr<TextureDecodeJob> job) { m_queue.push_back(std::move(job)); }

    // A draw needs this one: it is the next frame's, unless the draw waits for it.
    void Hurry(const std::shared_ptr<TextureDecodeJob>& job) { MoveToFront(m_queue, job); }

    // A decode waited for runs now, out of the queue first (the queue may be its last owner).
    void RunNow(TextureDecodeJob& job) {
        auto it = std::find_if(m_queue.begin(), m_queue.end(),
                               [&](const std::shared_ptr<TextureDecodeJob>& j) { return j.get() == &job; });
        if (it == m_queue.end())
            return;
        std::shared_ptr<TextureDecodeJob> keep = std::move(*it);
        m_queue.erase(it);
        keep->Run();
    }

    // The frame's share: the next queued file, if any, skipping those whose
    // texture is gone.
    void RunNext() {
        while (!m_queue.empty() && m_queue.front()->abandoned())
            m_queue.pop_front();
        if (m_queue.empty())
            return;
        std::shared_ptr<TextureDecodeJob> job = std::move(m_queue.front());
        m_queue.pop_front();
        job->Run();
    }

    int pending() const { return static_cast<int>(m_queue.size()); }

private:
    std::deque<std::shared_ptr<TextureDecodeJob>> m_queue;
};
#endif

// The upload threads, one a context: they put each decoded texture on the
// device a band of rows at a time, in the order of their UploadQueue, and
// finish the job with the handle once it is whole. Bands keep an atlas the
// scene shows from queueing behind a big one nobody has drawn yet, and the
// game thread's own draws, which the driver holds back while a texture is
// written, from waiting for more than a band. Stopping finishes what is
// still queued with its pixels only, for the game thread to upload if a
// device is still there.
class Uploader {
public:
    // About a millisecond of a software rasteriser's writing.
    static constexpr size_t kBandBytes = TextureLoader::kSliceBytes;

    Uploader(std::vector<std::unique_ptr<UploadContext>> contexts, uint32_t generation)
        : m_contexts(std::move(contexts)),
          m_generation(generation),
          m_alive(static_cast<int>(m_contexts.size())) {
        for (auto& context : m_contexts)
            m_threads.emplace_back([this, c = context.get()] { Work(*c); });
    }

    ~Uploader() {
        {
            MutexLock lock(m_mutex);
            m_stopping = true;
        }
        m_wake.NotifyAll();
        for (std::thread& t : m_threads)
            t.join();
    }

    // False once the threads stop or none of their contexts would be current.
    bool Take(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            MutexLock lock(m_mutex);
            if (m_stopping || m_alive == 0)
                return false;
            m_queue.Add(job);
        }
        m_wake.NotifyOne();
        return true;
    }

    // Its decode begins: the storage may be made meanwhile.
    void Prepare(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            MutexLock lock(m_mutex);
            if (m_stopping || m_alive == 0)
                return;
            m_queue.Prepare(job);
        }
        m_wake.NotifyOne();
    }

    // A draw waits for it: from its next band on (or its first), it goes first.
    void Hurry(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            MutexLock lock(m_mutex);
            m_queue.Want(job);
        }
        m_wake.NotifyOne();
    }

    bool usable() {
        MutexLock lock(m_mutex);
        return m_alive > 0;
    }

    void BeginDraw() {
        MutexLock lock(m_mutex);
        m_queue.BeginDraw();
    }
    void EndDraw(bool whole) {
        {
            MutexLock lock(m_mutex);
            m_queue.EndDraw(whole);
        }
        m_wake.NotifyAll();
    }

private:
    void Work(UploadContext& context) {
        if (!context.MakeCurrent()) {
            Debug::LogWarning("TextureLoader: an upload context is not usable; its thread ends");
            std::deque<UploadQueue::Work> orphans;
            {
                MutexLock lock(m_mutex);
                // The last one gone leaves the queue to the game thread.
                if (--m_alive == 0)
                    orphans = m_queue.TakeAll();
            }
            for (UploadQueue::Work& work : orphans)
                GiveUp(work);
            return;
        }
        for (;;) {
            UploadQueue::Work work;
            {
                MutexLock lock(m_mutex);
                while (!m_stopping && !m_queue.ready())
                    m_wake.Wait(lock);
                if (m_stopping) {
                    std::deque<UploadQueue::Work> queued = m_queue.TakeAll();
                    std::vector<UploadQueue::Work> decoding = m_queue.TakeDecoding();
                    lock.unlock();
                    // What is still queued finishes with its pixels only; the
                    // storage made for what still decodes goes.
                    for (UploadQueue::Work& w : decoding)
                        Abandon(w);
                    for (UploadQueue::Work& w : queued)
                        GiveUp(w);
                    break;
                }
                work = m_queue.Next();
            }
            // This thread alone has the texture's making until it gives it back.
            const std::shared_ptr<TextureDecodeJob> job = work.job;
            UploadQueue::Bands& bands = work.bands;
            if (!work.decoded) {
                // Its pixels are still on their way: its storage now, its bands once they come.
                // Made or not, it is not tried again before its pixels come (its first band tries).
                if (!bands.partial)
                    bands.partial = GraphicsDevice::CreateSharedTexture(job->width, job->height,
                                                                        job->bilinear, job->repeat);
                bands.storageTried = true;
                MutexLock lock(m_mutex);
                m_queue.Return(std::move(work), true);
                continue;
            }
            const bool gone = job->abandoned() || !job->Succeeded();
            const bool more = !gone && !FillBand(work);
            if (gone)
                Abandon(work);
            bool drawing = false;
            {
                MutexLock lock(m_mutex);
                m_queue.Return(std::move(work), more);
                drawing = m_queue.drawing();
            }
            if (!more)
                job->Finish();
            // A draw waiting for the driver's lock gets it before the next band.
            else if (drawing)
                std::this_thread::yield();
        }
        context.Release();
    }

    // The next band of the texture's rows, its storage made first; true once
    // the job is done: the texture whole, or left to the game thread.
    bool FillBand(UploadQueue::Work& work) {
        TextureDecodeJob& job = *work.job;
        UploadQueue::Bands& bands = work.bands;
        if (!bands.partial) {
            bands.partial =
                GraphicsDevice::CreateSharedTexture(job.width, job.height, job.bilinear, job.repeat);
            if (!bands.partial) {
                Unmade(job);
                return true;
            }
        }
        if (bands.pixels.empty())
            bands.pixels = job.TakePixels();
        const size_t rowBytes = static_cast<size_t>(job.width) * 4;
        const int rows =
            std::clamp(static_cast<int>(kBandBytes / rowBytes), 1, job.height - bands.rowsFilled);
        if (bands.pixels.size() < rowBytes * static_cast<size_t>(job.height) ||
            !GraphicsDevice::FillSharedTexture(
                bands.partial, bands.rowsFilled, job.width, rows,
                bands.pixels.data() + rowBytes * static_cast<size_t>(bands.rowsFilled))) {
            Abandon(work);
            Unmade(job);
            return true;
        }
        bands.rowsFilled += rows;
        if (bands.rowsFilled < job.height) {
            if (ForgetBytes(bands.pixels, rowBytes * static_cast<size_t>(bands.rowsFilled)))
                bands.rowsForgotten = true;
            return false;
        }
        if (!GraphicsDevice::FinishSharedTexture(bands.partial)) {
            Abandon(work);
            Unmade(job);
            return true;
        }
        job.Made(std::exchange(bands.partial, 0), m_generation);
        std::vector<uint8_t>().swap(bands.pixels);
        return true;
    }

    static void Unmade(const TextureDecodeJob& job) {
        Debug::LogWarning(
            "TextureLoader: \"{}\" did not go up on an upload thread; the game thread uploads it",
            job.file.filename().string());
    }

    // A texture begun and not finished goes with the game thread's next
    // frame, and the rows it had with it; its pixels go back to the job, for
    // the game thread or another upload thread to start over.
    void Abandon(UploadQueue::Work& work) const {
        UploadQueue::Bands& bands = work.bands;
        bands.rowsFilled = 0;
        // Rows whose memory went back are read from the file again: whoever
        // starts over needs every row.
        if (bands.rowsForgotten && !bands.pixels.empty()) {
            const TextureDecodeJob& job = *work.job;
            bool opaque = false;
            if (!TextureDecodeJob::DecodeFiles(job.file, job.readyFile, job.width, job.height, bands.pixels,
                                               opaque))
                Debug::LogError("TextureLoader: cannot decode \"{}\" again", job.file.string());
            bands.rowsForgotten = false;
        }
        if (!bands.pixels.empty())
            work.job->RestorePixels(std::exchange(bands.pixels, {}));
        if (bands.partial)
            Buried().Bury(std::exchange(bands.partial, 0), m_generation);
    }

    // Left to the game thread: finished with its pixels only.
    void GiveUp(UploadQueue::Work& work) const {
        Abandon(work);
        work.job->Finish();
    }

    std::vector<std::unique_ptr<UploadContext>> m_contexts;
    const uint32_t m_generation;
    Mutex m_mutex;
    ConditionVariable m_wake;
    UploadQueue m_queue SKYHOP_GUARDED_BY(m_mutex);
    bool m_stopping SKYHOP_GUARDED_BY(m_mutex) = false;
    int m_alive SKYHOP_GUARDED_BY(m_mutex);  // threads whose context is current
    std::vector<std::thread> m_threads;      // last: they start once everything above is there
};

// The loader's own state. The upload threads come and go under
// uploaderMutex (the decode workers hand jobs over under it); the rest is
// the game thread's.
struct LoaderState {
    Mutex uploaderMutex;
    std::unique_ptr<Uploader> uploader SKYHOP_GUARDED_BY(uploaderMutex);
    Workers workers;
    std::vector<std::weak_ptr<Texture>> uploads;  // preloaded, not yet whole on the device
    bool waitAtDraw = true;
};
LoaderState& L() {
    static LoaderState state;
    return state;
}

bool QueueUpload(const std::shared_ptr<TextureDecodeJob>& job) {
    LoaderState& l = L();
    MutexLock lock(l.uploaderMutex);
    return l.uploader && l.uploader->Take(job);
}

}  // namespace

bool TextureDecodeJob::Finished(bool wait) {
#if !SKYHOP_DECODE_THREADS
    bool done = false;
    {
        MutexLock lock(m_mutex);
        done = m_finished;
    }
    if (wait && !done)
        L().workers.RunNow(*this);
    // Still not done: the platform is decoding the picture, and this thread
    // is the only one there is, so nothing could finish it while it waited.
    {
        MutexLock lock(m_mutex);
        if (!m_finished)
            return false;
    }
#endif
    MutexLock lock(m_mutex);
    while (wait && !m_finished)
        m_finishedSignal.Wait(lock);
    return m_finished;
}

std::shared_ptr<TextureDecodeJob> TextureLoader::StartDecode(const Texture& texture) {
    TextureDecodeJob::Source source;
    source.file = texture.m_file;
    source.readyFile = texture.m_readyFile;
    source.width = texture.m_width;
    source.height = texture.m_height;
    // A readable texture keeps its pixels, so the game thread uploads it as before.
    // The others go to the upload thread if there is one by the end of the decode.
    source.upload = !texture.m_readable;
    source.opaque = texture.m_opaque;  // what the file's header says, for a platform's decode
    source.bilinear = texture.m_filter == FilterMode::Bilinear;
    source.repeat = texture.m_wrap == TextureWrapMode::Repeat;
    auto job = std::make_shared<TextureDecodeJob>(std::move(source));
    if (job->upload) {
        LoaderState& l = L();
        MutexLock lock(l.uploaderMutex);
        if (l.uploader)
            l.uploader->Prepare(job);
    }
    L().workers.Push(job);
    return job;
}

std::shared_ptr<TextureLoader::Request> TextureLoader::Preload(
    const std::vector<std::shared_ptr<Texture>>& textures) {
    auto request = std::make_shared<Request>();
    // Without a graphics device nothing is drawn, and the pixels would only take memory.
    if (!GraphicsDevice::active())
        return request;
    for (const auto& t : textures) {
        if (!t)
            continue;
        request->m_textures.push_back(t);
        if (t->uploaded())
            continue;
        if (!t->m_decoded && !t->m_job && !t->m_file.empty() && !t->m_decodeFailed)
            t->m_job = StartDecode(*t);
        Track(t);
    }
    return request;
}

void TextureLoader::Track(const std::shared_ptr<Texture>& texture) {
    auto& uploads = L().uploads;
    for (const auto& w : uploads)
        if (w.lock() == texture)
            return;
    uploads.push_back(texture);
}

void TextureLoader::Forget(const Texture& texture) {
    auto& uploads = L().uploads;
    uploads.erase(std::remove_if(uploads.begin(), uploads.end(),
                                 [&texture](const std::weak_ptr<Texture>& w) {
                                     auto t = w.lock();
                                     return !t || t.get() == &texture;
                                 }),
                  uploads.end());
}

void TextureLoader::UploadSlices(double seconds, size_t sliceBytes) {
    if (!GraphicsDevice::active())
        return;
    DeleteBuried();
#if !SKYHOP_DECODE_THREADS
    L().workers.RunNext();
#endif
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    auto& uploads = L().uploads;
    bool first = true;
    for (size_t i = 0; i < uploads.size(); ++i) {
        std::shared_ptr<Texture> t = uploads[i].lock();
        if (!t || t->uploaded() || !t->TakeDecoded(false))
            continue;
        while (!t->uploaded() && (first || Clock::now() < deadline)) {
            size_t slice = sliceBytes;
            t->Upload(slice);
            first = false;
        }
        if (Clock::now() >= deadline)
            break;
    }
    uploads.erase(std::remove_if(uploads.begin(), uploads.end(),
                                 [](const std::weak_ptr<Texture>& w) {
                                     auto t = w.lock();
                                     return !t || t->uploaded();
                                 }),
                  uploads.end());
}

void TextureLoader::FinishAll() {
    auto& uploads = L().uploads;
    if (!GraphicsDevice::active())
        return;
    for (const auto& w : uploads) {
        auto t = w.lock();
        size_t unlimited = SIZE_MAX;
        // A failed decode is finished too: it was logged and draws as nothing.
        if (t && !t->uploaded() && t->TakeDecoded(true) && !t->uploaded())
            t->Upload(unlimited);
    }
    uploads.clear();
}

void TextureLoader::Later(std::shared_ptr<TextureDecodeJob> job) {
    L().workers.Push(std::move(job));
}

void TextureLoader::Hurry(const std::shared_ptr<TextureDecodeJob>& job) {
    LoaderState& l = L();
    l.workers.Hurry(job);
    MutexLock lock(l.uploaderMutex);
    if (l.uploader)
        l.uploader->Hurry(job);
}

bool TextureLoader::UploadOnThread(const std::shared_ptr<TextureDecodeJob>& job) {
    if (!job->Requeue())
        return false;
    if (QueueUpload(job))
        return true;
    job->Finish();
    return false;
}

void TextureLoader::SetUploadContext(std::unique_ptr<UploadContext> context) {
    std::vector<std::unique_ptr<UploadContext>> contexts;
    if (context)
        contexts.push_back(std::move(context));
    SetUploadContexts(std::move(contexts));
}

void TextureLoader::SetUploadContexts(std::vector<std::unique_ptr<UploadContext>> contexts) {
    LoaderState& l = L();
    std::unique_ptr<Uploader> old;
    {
        MutexLock lock(l.uploaderMutex);
        old = std::move(l.uploader);
    }
    // Stopped before the next one starts, so that no job is ever on two of
    // them at once (a decode ending meanwhile finishes with its pixels, and the
    // game thread hands it to the next). Joined outside the lock: a decode
    // worker may be waiting on it to hand a job over.
    old.reset();
#if SKYHOP_DECODE_THREADS
    if (!contexts.empty() && GraphicsDevice::active()) {
        MutexLock lock(l.uploaderMutex);
        l.uploader = std::make_unique<Uploader>(std::move(contexts), GraphicsDevice::generation());
    }
#endif
}

// A draw that waits for its textures neither holds their uploads off nor
// goes without any.
void TextureLoader::BeginDraw() {
    LoaderState& l = L();
    if (l.waitAtDraw)
        return;
    MutexLock lock(l.uploaderMutex);
    if (l.uploader)
        l.uploader->BeginDraw();
}

void TextureLoader::EndDraw(bool whole) {
    LoaderState& l = L();
    if (l.waitAtDraw)
        return;
    MutexLock lock(l.uploaderMutex);
    if (l.uploader)
        l.uploader->EndDraw(whole);
}

bool TextureLoader::uploadsOnThread() {
    LoaderState& l = L();
    MutexLock lock(l.uploaderMutex);
    return l.uploader && l.uploader->usable();
}

bool TextureLoader::waitAtDraw() {
    return L().waitAtDraw;
}

void TextureLoader::SetWaitAtDraw(bool wait) {
    // Draws that wait from now on hold no upload off, whatever the last was doing.
    if (wait && !L().waitAtDraw)
        EndDraw(true);
    L().waitAtDraw = wait;
}

int TextureLoader::pendingDecodes() {
    return L().workers.pending();
}

float TextureLoader::Request::progress() const {
    if (m_textures.empty())
        return 1.f;
    int ready = 0;
    for (const auto& w : m_textures) {
        auto t = w.lock();
        ready += !t || t->uploaded() ? 1 : 0;
    }
    return static_cast<float>(ready) / static_cast<float>(m_textures.size());
}

bool TextureLoader::Request::done() const {
    return progress() >= 1.f;
}

}  // namespace engine
