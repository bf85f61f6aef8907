#pragma once
#include <deque>
#include <memory>

namespace engine {

struct TextureDecodeJob;

// The order in which the upload threads fill decoded textures, a band of rows
// at a time; the uploader keeps it under its lock. A texture a draw waits for
// goes first from its next band on (or its first), and one begun before those
// not begun. A texture nobody has drawn is not begun while the game thread
// draws, nor while its frames lack textures still on their way: making a
// texture's storage holds the driver's lock for as long as it takes to clear
// it, tens of milliseconds for a big atlas on a software rasteriser, and the
// game thread's draws wait for that lock.
class UploadQueue {
public:
    using Job = std::shared_ptr<TextureDecodeJob>;

    // A decoded texture to upload: after the others a draw waits for if it is
    // one, else last.
    void Add(Job job);
    // A draw waits for it, queued or not yet decoded.
    void Want(const Job& job);
    // The next job to fill a band of, taken out; null when none may go now.
    Job Next();
    // The first job whatever may go, taken out (the threads stop); null when none.
    Job Pop();
    // A job whose band is done and which has more to go (`more`), or is done.
    void Return(Job job, bool more);

    // The game thread's draws of a frame, and whether the frame lacked a texture.
    void BeginDraw() { m_drawing = true; }
    bool drawing() const { return m_drawing; }
    void EndDraw(bool whole) {
        m_drawing = false;
        m_frameWhole = whole;
    }

    // A job may be taken now.
    bool ready() const;
    bool empty() const { return m_jobs.empty(); }
    // Everything still queued, taken out (the last thread gives up).
    std::deque<Job> TakeAll();

private:
    std::deque<Job>::iterator FirstUnwanted();

    std::deque<Job> m_jobs;
    bool m_drawing = false;
    bool m_frameWhole = true;
    int m_wantedOut = 0;  // jobs a draw waits for, on a thread now
};

}  // namespace engine
