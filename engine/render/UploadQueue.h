#pragma once
// Private to engine/render: the upload threads' bookkeeping.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

class TextureDecodeJob;

// A job a draw waits for goes before the others still queued (the decode
// workers' queue and the upload threads' alike); one not queued stays out.
void MoveToFront(std::deque<std::shared_ptr<TextureDecodeJob>>& queue,
                 const std::shared_ptr<TextureDecodeJob>& job);

// The order in which the upload threads work on textures; the uploader keeps
// it under its lock. A decoded texture goes up a band of rows at a time, and
// a texture still decoding may have its storage made meanwhile, so that its
// bands follow its decode at once: on a software rasteriser making the
// storage (clearing fresh memory) costs as much as the decode itself.
//
// What a draw waits for goes first from its next step on: its bands, else
// its storage (the biggest first). Then a texture begun goes on before those
// not begun. A texture nobody has drawn is not begun while the game thread
// draws, nor while its frames lack textures still on their way: making a
// texture's storage holds the driver's lock for as long as it takes to clear
// it, tens of milliseconds for a big atlas, and the game thread's draws wait
// for that lock.
//
// A texture's making (its Work) is the queue's while queued and belongs to
// the one thread that took it (Next) until it gives it back (Return): that
// thread alone touches it, with no lock held.
class UploadQueue {
public:
    using Job = std::shared_ptr<TextureDecodeJob>;

    // The texture being made and what it has so far.
    struct Bands {
        uint32_t partial = 0;  // the device's texture, 0 before it is made
        int rowsFilled = 0;
        bool storageTried = false;    // made or refused while it decoded: not tried again before its pixels
        std::vector<uint8_t> pixels;  // the job's, taken at the first band
        bool rowsForgotten = false;   // the memory of rows sent went back to the system
    };
    struct Work {
        Job job;
        Bands bands;
        bool decoded = false;  // else only its storage may be made
        explicit operator bool() const { return job != nullptr; }
    };

    // A texture whose decode has begun: its storage may be made before its pixels.
    void Prepare(Job job);
    // A decoded texture (or one whose decode failed), to go up: after the
    // others a draw waits for if it is one, else last.
    void Add(Job job);
    // A draw waits for it, whether decoded yet or not, queued yet or not.
    void Want(const Job& job);
    // The next texture to work on, taken out: a band of it when it is
    // decoded, else its storage. Empty when none may go now.
    Work Next();
    // A texture taken by Next given back: `more` when a decoded one has bands to go.
    void Return(Work work, bool more);

    // The game thread's draws of a frame, and whether the frame lacked a texture.
    void BeginDraw() { m_drawing = true; }
    void EndDraw(bool whole) {
        m_drawing = false;
        m_frameWhole = whole;
    }
    bool drawing() const { return m_drawing; }

    // A texture may be taken now.
    bool ready() const;
    bool empty() const { return m_jobs.empty(); }
    // The decoded textures still queued, taken out (the threads stop, or the last gives up).
    std::deque<Work> TakeAll();
    // The textures still decoding, forgotten: the threads stop, and what
    // storage was made for them goes.
    std::vector<Work> TakeDecoding();

private:
    struct Entry {
        Work work;
        bool wanted = false;
    };
    // A texture out on a thread, and what happened to it meanwhile.
    struct Out {
        const TextureDecodeJob* job = nullptr;
        bool wanted = false;     // now
        bool outWanted = false;  // when it was taken
        bool decoded = false;    // its decode ended meanwhile
    };
    struct Choice {
        bool decoding = false;  // from m_decoding, else m_jobs' front
        size_t index = 0;
        bool found = false;
    };
    Choice Choose() const;
    std::deque<Entry>::iterator FirstUnwanted();
    Entry Fresh(Job job);
    Out* FindOut(const TextureDecodeJob* job);

    std::deque<Entry> m_jobs;       // decoded
    std::vector<Entry> m_decoding;  // still decoding
    std::vector<Out> m_out;
    // Asked for by a draw before they came to the queue.
    std::vector<std::weak_ptr<TextureDecodeJob>> m_wantedEarly;
    bool m_drawing = false;
    bool m_frameWhole = true;
    int m_wantedOut = 0;  // textures a draw waits for, on a thread now
};

}  // namespace engine
