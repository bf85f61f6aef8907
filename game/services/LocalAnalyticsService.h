#pragma once
#include <filesystem>
#include <mutex>
#include <thread>

#include "game/services/AnalyticsService.h"

// The desktop's analytics: nothing leaves the machine. Each event becomes one
// JSON line appended to "analytics.jsonl" in the data folder, so what the game
// would report can be read there. Switched off by the setting
// "analytics_enabled": then it is never ready and writes nothing.
class LocalAnalyticsService : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    // Lines past this size are not written: a log that only grows must not
    // fill the disk of a machine that plays for years.
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;

    // Without `workerThreads` (a page, which has none) the readiness is
    // answered at once, on the caller's thread, as the answer only stores a flag.
    LocalAnalyticsService(std::filesystem::path dataFolder, bool enabled, bool workerThreads = true);
    ~LocalAnalyticsService() override;

    // Answers on a worker thread of its own, once per call (see the constructor).
    void CheckReady(std::function<void(bool)> answer) override;
    void LogEvent(const std::string& name, const std::vector<Param>& params) override;
    std::string LoginEventName() const override { return "login"; }

    std::filesystem::path filePath() const { return m_file; }
    // Waits for the readiness answers still under way.
    void Join();

private:
    std::filesystem::path m_file;
    bool m_bIsEnabled;
    bool m_workerThreads;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};
