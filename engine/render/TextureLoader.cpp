#include "engine/render/TextureLoader.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFile.h"
#include "engine/render/UploadQueue.h"

namespace engine {

namespace {

TextureLoader::PlatformImages& Images() {
    static TextureLoader::PlatformImages images;
    return images;
}

// A file only the platform decodes (the browser's WebP).
bool IsPlatformImage(const std::filesystem::path& file) {
    return file.extension() == ".webp";
}

}  // namespace

void TextureLoader::SetPlatformImages(PlatformImages images) {
    Images() = std::move(images);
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
    const std::optional<std::string> bytes = FileUtil::ReadFile(file);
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
    std::mutex mutex;
    std::vector<std::pair<uint32_t, uint32_t>> handles;  // handle, device generation
};
Graveyard& Buried() {
    static Graveyard* graves = new Graveyard();
    return *graves;
}

void DeleteBuried() {
    std::vector<std::pair<uint32_t, uint32_t>> handles;
    {
        std::lock_guard<std::mutex> lock(Buried().mutex);
        handles.swap(Buried().handles);
    }
    // One of an earlier device went with its context.
    for (const auto& [handle, generation] : handles)
        if (generation == GraphicsDevice::generation())
            GraphicsDevice::DestroyTexture(handle);
}

bool QueueUpload(const std::shared_ptr<TextureDecodeJob>& job);

}  // namespace

TextureDecodeJob::~TextureDecodeJob() {
    if (!handle)
        return;
    std::lock_guard<std::mutex> lock(Buried().mutex);
    Buried().handles.emplace_back(handle, generation);
}

void TextureDecodeJob::Run() {
    if (IsPlatformImage(file)) {
        RunOnPlatform();
        return;
    }
    std::vector<uint8_t> out;
    bool solid = false;
    const bool good = DecodeFiles(file, readyFile, width, height, out, solid);
    {
        std::lock_guard<std::mutex> lock(mutex);
        pixels = std::move(out);
        ok = good;
        opaque = solid;
    }
    // A failed one too, when it goes up: the upload thread may have made its storage.
    if (upload && QueueUpload(shared_from_this()))
        return;
    Finish();
}

void TextureDecodeJob::RunOnPlatform() {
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
        std::lock_guard<std::mutex> lock(mutex);
        if (upload) {
            handle = made;
            generation = GraphicsDevice::generation();
            ok = result == Result::Ready && made != 0;
        } else {
            ok = result == Result::Ready && out.size() == static_cast<size_t>(width) * height * 4;
            opaque = ok && Texture::AllOpaque(out);
            pixels = std::move(out);
        }
    }
    Finish();
}

void TextureDecodeJob::Finish() {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    finishedSignal.notify_all();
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
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    void Push(std::shared_ptr<TextureDecodeJob> job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_threads.empty())
                for (int i = 0, n = WorkerCount(); i < n; ++i)
                    m_threads.emplace_back([this] { Work(); });
            m_queue.push_back(std::move(job));
            ++m_pending;
        }
        m_wake.notify_one();
    }

    // A draw waits for this one: it goes before the others still queued.
    void Hurry(const std::shared_ptr<TextureDecodeJob>& job) {
        std::lock_guard<std::mutex> lock(m_mutex);
        MoveToFront(m_queue, job);
    }

    int pending() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending;
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<TextureDecodeJob> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            job->Run();
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_pending;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<TextureDecodeJob>> m_queue;
    std::vector<std::thread> m_threads;
    int m_pending = 0;
    bool m_stopping = false;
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

    // The frame's share: the next queued file, if any. A job only the queue
    // still holds belongs to a texture gone meanwhile: nobody would read it.
    void RunNext() {
        while (!m_queue.empty() && m_queue.front().use_count() == 1)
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
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // False once the threads stop or none of their contexts would be current.
    bool Take(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping || m_alive == 0)
                return false;
            m_queue.Add(job);
        }
        m_wake.notify_one();
        return true;
    }

    // Its decode begins: the storage may be made meanwhile.
    void Prepare(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping || m_alive == 0)
                return;
            m_queue.Prepare(job);
        }
        m_wake.notify_one();
    }

    // A draw waits for it: from its next band on (or its first), it goes first.
    void Hurry(const std::shared_ptr<TextureDecodeJob>& job) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.Want(job);
        }
        m_wake.notify_one();
    }

    bool usable() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_alive > 0;
    }

    void BeginDraw() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.BeginDraw();
    }
    void EndDraw(bool whole) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.EndDraw(whole);
        }
        m_wake.notify_all();
    }

private:
    void Work(UploadContext& context) {
        if (!context.MakeCurrent()) {
            Debug::LogWarning("TextureLoader: an upload context is not usable; its thread ends");
            std::deque<std::shared_ptr<TextureDecodeJob>> orphans;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The last one gone leaves the queue to the game thread.
                if (--m_alive == 0)
                    orphans = m_queue.TakeAll();
            }
            for (const auto& job : orphans)
                job->Finish();
            return;
        }
        for (;;) {
            std::shared_ptr<TextureDecodeJob> job;
            bool decoded = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || m_queue.ready(); });
                if (m_stopping) {
                    StopJobs(lock);
                    break;
                }
                job = m_queue.Next();
                decoded = job->decoded;
            }
            if (!decoded) {
                // Its pixels are still on their way: its storage now, its bands once they come.
                // Made or not, it is not tried again before its pixels come (its first band tries).
                if (!job->partial)
                    job->partial = GraphicsDevice::CreateSharedTexture(job->width, job->height, job->bilinear,
                                                                       job->repeat);
                job->storageTried = true;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queue.Return(job, true);
                continue;
            }
            // A job only this thread still holds is a texture gone meanwhile.
            const bool gone = job.use_count() == 1 || !DecodedWell(*job);
            const bool more = !gone && !FillBand(*job);
            if (gone)
                Abandon(*job);
            bool drawing = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_queue.Return(job, more);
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

    // The next band of the job's rows, its texture made first; true once the
    // job is done: the texture whole, or left to the game thread.
    bool FillBand(TextureDecodeJob& job) {
        if (!job.partial) {
            job.partial =
                GraphicsDevice::CreateSharedTexture(job.width, job.height, job.bilinear, job.repeat);
            if (!job.partial) {
                Unmade(job);
                return true;
            }
        }
        const size_t rowBytes = static_cast<size_t>(job.width) * 4;
        const int rows = std::clamp(static_cast<int>(kBandBytes / rowBytes), 1, job.height - job.rowsFilled);
        if (!GraphicsDevice::FillSharedTexture(
                job.partial, job.rowsFilled, job.width, rows,
                job.pixels.data() + rowBytes * static_cast<size_t>(job.rowsFilled))) {
            Abandon(job);
            Unmade(job);
            return true;
        }
        job.rowsFilled += rows;
        if (job.rowsFilled < job.height)
            return false;
        const uint32_t made = std::exchange(job.partial, 0);
        if (!GraphicsDevice::FinishSharedTexture(made)) {
            Unmade(job);
            return true;
        }
        std::lock_guard<std::mutex> lock(job.mutex);
        job.handle = made;
        job.generation = m_generation;
        std::vector<uint8_t>().swap(job.pixels);
        return true;
    }

    // Under m_mutex, which it lets go of: the threads stop, and what is still
    // queued finishes with its pixels only.
    void StopJobs(std::unique_lock<std::mutex>& lock) {
        std::deque<std::shared_ptr<TextureDecodeJob>> queued = m_queue.TakeAll();
        std::vector<std::shared_ptr<TextureDecodeJob>> decoding = m_queue.TakeDecoding();
        lock.unlock();
        for (const auto& job : decoding)
            Abandon(*job);
        for (const auto& job : queued) {
            Abandon(*job);
            job->Finish();
        }
    }

    // Its decode succeeded (a failed one comes here too, to let go of its storage).
    static bool DecodedWell(TextureDecodeJob& job) {
        std::lock_guard<std::mutex> lock(job.mutex);
        return job.ok;
    }

    static void Unmade(const TextureDecodeJob& job) {
        Debug::LogWarning(
            "TextureLoader: \"{}\" did not go up on an upload thread; the game thread uploads it",
            job.file.filename().string());
    }

    // A texture begun and not finished goes with the game thread's next frame,
    // and the rows it had with it: another upload thread starts it over.
    void Abandon(TextureDecodeJob& job) const {
        job.rowsFilled = 0;
        if (!job.partial)
            return;
        std::lock_guard<std::mutex> lock(Buried().mutex);
        Buried().handles.emplace_back(std::exchange(job.partial, 0), m_generation);
    }

    std::vector<std::unique_ptr<UploadContext>> m_contexts;
    const uint32_t m_generation;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    UploadQueue m_queue;
    bool m_stopping = false;
    int m_alive;                         // threads whose context is current
    std::vector<std::thread> m_threads;  // last: they start once everything above is there
};

struct LoaderState {
    std::mutex uploaderMutex;  // the decode workers hand jobs over under it
    std::unique_ptr<Uploader> uploader;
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
    std::lock_guard<std::mutex> lock(l.uploaderMutex);
    return l.uploader && l.uploader->Take(job);
}

}  // namespace

bool TextureDecodeJob::Finished(bool wait) {
#if !SKYHOP_DECODE_THREADS
    if (wait && !finished)
        L().workers.RunNow(*this);
    // Still not done: the platform is decoding the picture, and this thread
    // is the only one there is, so nothing could finish it while it waited.
    if (!finished)
        return false;
#endif
    std::unique_lock<std::mutex> lock(mutex);
    if (wait)
        finishedSignal.wait(lock, [this] { return finished; });
    return finished;
}

std::shared_ptr<TextureDecodeJob> TextureLoader::StartDecode(const Texture& texture) {
    auto job = std::make_shared<TextureDecodeJob>();
    job->file = texture.m_file;
    job->readyFile = texture.m_readyFile;
    job->width = texture.m_width;
    job->height = texture.m_height;
    // A readable texture keeps its pixels, so the game thread uploads it as before.
    // The others go to the upload thread if there is one by the end of the decode.
    job->upload = !texture.m_readable;
    job->opaque = texture.m_opaque;  // what the file's header says, for a platform's decode
    job->bilinear = texture.m_filter == FilterMode::Bilinear;
    job->repeat = texture.m_wrap == TextureWrapMode::Repeat;
    if (job->upload) {
        std::lock_guard<std::mutex> lock(L().uploaderMutex);
        if (L().uploader)
            L().uploader->Prepare(job);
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
    L().workers.Hurry(job);
    std::lock_guard<std::mutex> lock(L().uploaderMutex);
    if (L().uploader)
        L().uploader->Hurry(job);
}

bool TextureLoader::UploadOnThread(const std::shared_ptr<TextureDecodeJob>& job) {
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (!job->ok || !job->upload || job->requeued || job->handle || job->pixels.empty())
            return false;
        job->requeued = true;
        job->finished = false;
    }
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
    std::unique_ptr<Uploader> old;
    {
        std::lock_guard<std::mutex> lock(L().uploaderMutex);
        old = std::move(L().uploader);
    }
    // Stopped before the next one starts, so that no job is ever on two of
    // them at once (a decode ending meanwhile finishes with its pixels, and the
    // game thread hands it to the next). Joined outside the lock: a decode
    // worker may be waiting on it to hand a job over.
    old.reset();
#if SKYHOP_DECODE_THREADS
    if (!contexts.empty() && GraphicsDevice::active()) {
        std::lock_guard<std::mutex> lock(L().uploaderMutex);
        L().uploader = std::make_unique<Uploader>(std::move(contexts), GraphicsDevice::generation());
    }
#endif
}

// A draw that waits for its textures neither holds their uploads off nor
// goes without any.
void TextureLoader::BeginDraw() {
    if (L().waitAtDraw)
        return;
    std::lock_guard<std::mutex> lock(L().uploaderMutex);
    if (L().uploader)
        L().uploader->BeginDraw();
}

void TextureLoader::EndDraw(bool whole) {
    if (L().waitAtDraw)
        return;
    std::lock_guard<std::mutex> lock(L().uploaderMutex);
    if (L().uploader)
        L().uploader->EndDraw(whole);
}

bool TextureLoader::uploadsOnThread() {
    std::lock_guard<std::mutex> lock(L().uploaderMutex);
    return L().uploader && L().uploader->usable();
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
