#include "engine/render/UploadQueue.h"

#include <algorithm>
#include <utility>

#include "engine/render/TextureLoader.h"

namespace engine {

void UploadQueue::Add(Job job) {
    if (job->wanted)
        m_jobs.insert(FirstUnwanted(), std::move(job));
    else
        m_jobs.push_back(std::move(job));
}

void UploadQueue::Want(const Job& job) {
    job->wanted = true;
    auto it = std::find(m_jobs.begin(), m_jobs.end(), job);
    if (it == m_jobs.end() || it == m_jobs.begin())
        return;
    m_jobs.erase(it);
    m_jobs.push_front(job);
}

bool UploadQueue::ready() const {
    if (m_jobs.empty())
        return false;
    const TextureDecodeJob& next = *m_jobs.front();
    return next.wanted || next.partial || (!m_drawing && m_frameWhole && m_wantedOut == 0);
}

UploadQueue::Job UploadQueue::Next() {
    if (!ready())
        return nullptr;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (job->wanted)
        ++m_wantedOut;
    job->outWanted = job->wanted;
    return job;
}

UploadQueue::Job UploadQueue::Pop() {
    if (m_jobs.empty())
        return nullptr;
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    return job;
}

void UploadQueue::Return(Job job, bool more) {
    if (job->outWanted)
        --m_wantedOut;
    job->outWanted = false;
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

std::deque<UploadQueue::Job>::iterator UploadQueue::FirstUnwanted() {
    return std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job& j) { return !j->wanted; });
}

}  // namespace engine
