#include "engine/render/UploadQueue.h"

#include <algorithm>
#include <utility>

#include "engine/render/TextureLoader.h"

namespace engine {

namespace {

size_t Bytes(const TextureDecodeJob& job) {
    return static_cast<size_t>(job.width) * static_cast<size_t>(job.height);
}

}  // namespace

void MoveToFront(std::deque<std::shared_ptr<TextureDecodeJob>>& queue,
                 const std::shared_ptr<TextureDecodeJob>& job) {
    auto it = std::find(queue.begin(), queue.end(), job);
    if (it == queue.end() || it == queue.begin())
        return;
    queue.erase(it);
    queue.push_front(job);
}

void UploadQueue::Prepare(Job job) {
    m_decoding.push_back(std::move(job));
}

void UploadQueue::Add(Job job) {
    auto it = std::find(m_decoding.begin(), m_decoding.end(), job);
    if (it != m_decoding.end())
        m_decoding.erase(it);
    job->decoded = true;
    // Its storage is being made: it comes back through Return.
    if (job->out)
        return;
    // One whose storage was made while it decoded is begun: ahead of those not begun.
    if (job->wanted || job->partial)
        m_jobs.insert(FirstUnwanted(), std::move(job));
    else
        m_jobs.push_back(std::move(job));
}

void UploadQueue::Want(const Job& job) {
    job->wanted = true;
    MoveToFront(m_jobs, job);
}

UploadQueue::Choice UploadQueue::Choose() const {
    Choice c;
    const TextureDecodeJob* front = m_jobs.empty() ? nullptr : m_jobs.front().get();
    if (front && front->wanted) {
        c.found = true;
        return c;
    }
    // A storage still to make, the biggest first: it clears the most memory.
    auto storage = [this](bool wantedOnly) {
        Choice d;
        for (size_t i = 0; i < m_decoding.size(); ++i) {
            const TextureDecodeJob& j = *m_decoding[i];
            if (j.partial || j.storageTried || (wantedOnly && !j.wanted))
                continue;
            if (!d.found || Bytes(j) > Bytes(*m_decoding[d.index])) {
                d.found = d.decoding = true;
                d.index = i;
            }
        }
        return d;
    };
    if (Choice d = storage(true); d.found)
        return d;
    if (front && front->partial) {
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

UploadQueue::Job UploadQueue::Next() {
    const Choice c = Choose();
    if (!c.found)
        return nullptr;
    Job job;
    if (c.decoding) {
        job = std::move(m_decoding[c.index]);
        m_decoding.erase(m_decoding.begin() + static_cast<std::ptrdiff_t>(c.index));
    } else {
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    job->out = true;
    job->outWanted = job->wanted;
    if (job->outWanted)
        ++m_wantedOut;
    return job;
}

void UploadQueue::Return(Job job, bool more) {
    if (job->outWanted)
        --m_wantedOut;
    job->out = job->outWanted = false;
    if (!job->decoded) {
        // Its storage is made; its pixels are still on their way.
        m_decoding.push_back(std::move(job));
        return;
    }
    if (!more)
        return;
    // Ahead of the jobs not begun, unless a draw waits for some and not for this one.
    m_jobs.insert(job->wanted ? m_jobs.begin() : FirstUnwanted(), std::move(job));
}

std::deque<UploadQueue::Job> UploadQueue::TakeAll() {
    std::deque<Job> all;
    all.swap(m_jobs);
    return all;
}

std::vector<UploadQueue::Job> UploadQueue::TakeDecoding() {
    std::vector<Job> all;
    all.swap(m_decoding);
    return all;
}

std::deque<UploadQueue::Job>::iterator UploadQueue::FirstUnwanted() {
    return std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return !j->wanted; });
}

}  // namespace engine
