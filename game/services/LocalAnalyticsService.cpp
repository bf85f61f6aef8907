/*
 * Appends analytics events as JSON lines to a local file and answers readiness checks from
 * short-lived threads. CheckReady starts one thread per call, or answers in place when threads are
 * off. The threads are collected in a list guarded by a mutex, and Join, which the destructor also
 * calls, waits for them. LogEvent works on the caller's thread and reports its failures only as
 * warnings.
 */
#include "game/services/LocalAnalyticsService.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/FileUtil.h"

LocalAnalyticsService::LocalAnalyticsService(std::filesystem::path dataFolder, bool enabled,
                                             bool workerThreads)
    : m_file(std::move(dataFolder) / kFileName), m_bIsEnabled(enabled), m_workerThreads(workerThreads) {}

LocalAnalyticsService::~LocalAnalyticsService() {
    Join();
}

void LocalAnalyticsService::Join() {
    std::vector<std::thread> workers;
    {
        // The list is swapped out under the lock but joined outside it: an answer that called
        // CheckReady again would need this mutex, and joining while holding it would deadlock.
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (auto& t : workers) {
        if (t.joinable())
            t.join();
    }
}

void LocalAnalyticsService::CheckReady(std::function<void(bool)> answer) {
    // Copied to a local so that the worker's lambda carries the value and touches no member of
    // this object.
    const bool ready = m_bIsEnabled;
    if (!m_workerThreads) {
        if (answer)
            answer(ready);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_workers.emplace_back([answer = std::move(answer), ready] {
        if (answer)
            answer(ready);
    });
}

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<Param>& params) {
    if (!m_bIsEnabled)
        return;
    nlohmann::ordered_json line;
    line["event"] = name;
    line["time"] =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Starts as an explicit object so that an event without parameters writes {} rather than null.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        p[key] = value;
    line["params"] = std::move(p);

    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    // For a file that does not exist yet this sets ec, so the size test is skipped and the first
    // event is written. The test looks at the size before the write, so the last accepted line may
    // run past the limit.
    const auto size = std::filesystem::file_size(m_file, ec);
    if (!ec && size >= kMaxFileBytes) {
        engine::Debug::LogWarning("analytics log is full, event not written");
        return;
    }
    // Written on the main thread: a FIFO at the name must not hold the game
    // up, nor a link send the line into someone else's file.
    std::string why;
    bool setAside = false;
    std::FILE* out = engine::FileUtil::OpenAppend(m_file, false, &why, &setAside);
    if (setAside)
        engine::Debug::LogWarning("analytics log {} was not a regular file; kept aside as {}.bad",
                                  m_file.string(), m_file.filename().string());
    if (!out) {
        engine::Debug::LogWarning("analytics log could not be written ({})", why);
        return;
    }
    // One whole line per write, so a crash can cut only the last line short.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The file is closed even after a short write, and a failed close counts too, since buffered
    // data may reach the disk only then.
    if (std::fclose(out) != 0 || !written)
        engine::Debug::LogWarning("analytics log could not be written");
}
