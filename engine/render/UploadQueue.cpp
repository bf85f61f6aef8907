/*
 * Holds textures in one list while they decode and another once decoded, and leaves a record for
 * each one a thread has taken. Next moves an entry picked by Choose out of its list; Return
 * removes the record and puts the work back, or drops it when finished. Add and Want also look
 * among the records, so a decode that ends or a draw that asks meanwhile is not lost. Nothing here
 * locks, so callers must serialise the calls.
 */
#include "engine/render/UploadQueue.h"

#include <algorithm>
#include <utility>

#include "engine/render/TextureDecodeJob.h"

namespace engine {

namespace {

// Used only to compare jobs by size. Both sides are widened first, so the product is formed in
// size_t.
size_t Bytes(const TextureDecodeJob& job) {
    return static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
}

}  // namespace

void MoveToFront(std::deque<std::shared_ptr<TextureDecodeJob>>& queue,
                 const std::shared_ptr<TextureDecodeJob>& job) {
    auto it = std::find(queue.begin(), queue.end(), job);
    if (it == queue.end() || it == queue.begin())
        return;
    // The erase destroys the queue's own pointer before `job` is read again, so `job` must not
    // refer to an element of `queue`.
    queue.erase(it);
    queue.push_front(job);
}

UploadQueue::Entry UploadQueue::Fresh(Job job) {
    Entry entry;
    // A draw may have asked for it before its decode was handed over.
    auto early = std::find_if(m_wantedEarly.begin(), m_wantedEarly.end(),
                              [&](const std::weak_ptr<TextureDecodeJob>& w) { return w.lock() == job; });
    if (early != m_wantedEarly.end()) {
        entry.wanted = true;
        // The entry carries the request from here on, so the early one is used up.
        m_wantedEarly.erase(early);
    }
    entry.work.job = std::move(job);
    return entry;
}

// The pointer leads into m_out and holds only until a record is added or removed.
UploadQueue::Out* UploadQueue::FindOut(const TextureDecodeJob* job) {
    auto it = std::find_if(m_out.begin(), m_out.end(), [&](const Out& o) { return o.job == job; });
    return it == m_out.end() ? nullptr : &*it;
}

void UploadQueue::Prepare(Job job) {
    m_decoding.push_back(Fresh(std::move(job)));
}

void UploadQueue::Add(Job job) {
    // Its storage is being made: it comes back through Return, decoded.
    if (Out* out = FindOut(job.get())) {
        // Return merges this flag into the work, which then goes to the decoded list instead of
        // back among the decoding ones.
        out->decoded = true;
        return;
    }
    Entry entry;
    auto it =
        std::find_if(m_decoding.begin(), m_decoding.end(), [&](const Entry& e) { return e.work.job == job; });
    if (it != m_decoding.end()) {
        // Keeps what was gathered during the decode: a draw's request and any storage already
        // made.
        entry = std::move(*it);
        m_decoding.erase(it);
    } else {
        entry = Fresh(std::move(job));
    }
    entry.work.decoded = true;
    // One whose storage was made while it decoded is begun: ahead of those not begun.
    if (entry.wanted || entry.work.bands.partial)
        m_jobs.insert(FirstUnwanted(), std::move(entry));
    else
        m_jobs.push_back(std::move(entry));
}

void UploadQueue::Want(const Job& job) {
    auto queued =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Entry& e) { return e.work.job == job; });
    if (queued != m_jobs.end()) {
        Entry entry = std::move(*queued);
        m_jobs.erase(queued);
        entry.wanted = true;
        // The latest request goes first: after A and then B are wanted, B precedes A.
        m_jobs.push_front(std::move(entry));
        return;
    }
    for (Entry& e : m_decoding)
        if (e.work.job == job) {
            e.wanted = true;
            return;
        }
    if (Out* out = FindOut(job.get())) {
        // outWanted stays as it was, because m_wantedOut was counted from it when the work was
        // taken.
        out->wanted = true;
        return;
    }
    // Not here yet. Jobs that never come (a readable texture's, a failed
    // decode's) are forgotten once nobody holds them.
    std::erase_if(m_wantedEarly, [](const std::weak_ptr<TextureDecodeJob>& w) { return w.expired(); });
    for (const auto& w : m_wantedEarly)
        if (w.lock() == job)
            return;
    m_wantedEarly.push_back(job);
}

UploadQueue::Choice UploadQueue::Choose() const {
    Choice c;
    const Entry* front = m_jobs.empty() ? nullptr : &m_jobs.front();
    // Wanted jobs form an unbroken run at the front of m_jobs, so looking at the first one is
    // enough.
    if (front && front->wanted) {
        c.found = true;
        return c;
    }
    // A storage still to make, the biggest first: it clears the most memory.
    auto storage = [this](bool wantedOnly) {
        Choice d;
        for (size_t i = 0; i < m_decoding.size(); ++i) {
            const Entry& e = m_decoding[i];
            if (e.work.bands.partial || e.work.bands.storageTried || (wantedOnly && !e.wanted))
                continue;
            // The strict comparison leaves ties to the earlier entry: 2048 × 512 does not displace
            // 1024 × 1024.
            if (!d.found || Bytes(*e.work.job) > Bytes(*m_decoding[d.index].work.job)) {
                d.found = d.decoding = true;
                d.index = i;
            }
        }
        return d;
    };
    if (Choice d = storage(true); d.found)
        return d;
    // A begun texture goes on even during a draw; the check below holds back only what is not
    // begun.
    if (front && front->work.bands.partial) {
        c.found = true;
        return c;
    }
    if (m_drawing || !m_frameWhole || m_wantedOut > 0)
        return c;
    if (front) {
        c.found = true;
        return c;
    }
    return storage(false);
}

bool UploadQueue::ready() const {
    return Choose().found;
}

UploadQueue::Work UploadQueue::Next() {
    const Choice c = Choose();
    if (!c.found)
        return {};
    Entry entry;
    if (c.decoding) {
        entry = std::move(m_decoding[c.index]);
        m_decoding.erase(m_decoding.begin() + static_cast<std::ptrdiff_t>(c.index));
    } else {
        entry = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    // Recorded before the work is moved out, since the move would empty the job pointer.
    m_out.push_back({entry.work.job.get(), entry.wanted, entry.wanted, entry.work.decoded});
    if (entry.wanted)
        ++m_wantedOut;
    // A member of a local is not moved implicitly on return; without std::move the pixels would be
    // copied.
    return std::move(entry.work);
}

void UploadQueue::Return(Work work, bool more) {
    Entry entry;
    auto out =
        std::find_if(m_out.begin(), m_out.end(), [&](const Out& o) { return o.job == work.job.get(); });
    if (out != m_out.end()) {
        // Goes by the state at taking: a job taken unwanted and wanted since never raised the
        // count, so it must not lower it.
        if (out->outWanted)
            --m_wantedOut;
        entry.wanted = out->wanted;
        work.decoded = work.decoded || out->decoded;
        m_out.erase(out);
    }
    entry.work = std::move(work);
    if (!entry.work.decoded) {
        // Its storage is made; its pixels are still on their way.
        m_decoding.push_back(std::move(entry));
        return;
    }
    // A job whose decode ended while its storage was made gets here too, so `more` must be true
    // for it or it is dropped with its bands unsent.
    if (!more)
        return;
    // Ahead of the jobs not begun, unless a draw waits for some and not for this one.
    m_jobs.insert(entry.wanted ? m_jobs.begin() : FirstUnwanted(), std::move(entry));
}

std::deque<UploadQueue::Work> UploadQueue::TakeAll() {
    std::deque<Work> all;
    for (Entry& e : m_jobs)
        all.push_back(std::move(e.work));
    m_jobs.clear();
    return all;
}

// bands.partial is a plain number that frees nothing, so the caller has to delete the textures it
// names.
std::vector<UploadQueue::Work> UploadQueue::TakeDecoding() {
    std::vector<Work> all;
    for (Entry& e : m_decoding)
        all.push_back(std::move(e.work));
    m_decoding.clear();
    return all;
}

// Inserting here keeps the wanted run unbroken; when every job is wanted it is the end of the
// queue.
std::deque<UploadQueue::Entry>::iterator UploadQueue::FirstUnwanted() {
    return std::find_if(m_jobs.begin(), m_jobs.end(), [](const Entry& e) { return !e.wanted; });
}

}  // namespace engine
