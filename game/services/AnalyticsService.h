#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the game asks of an analytics service: one readiness check that
// answers once (on a worker thread), and events recorded by name with an
// ordered list of named integer parameters.
class AnalyticsService {
public:
    using Param = std::pair<std::string, int64_t>;
    virtual ~AnalyticsService() = default;

    // Answers once, true when events can be recorded. May answer on another thread.
    virtual void CheckReady(std::function<void(bool available)> answer) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Param>& params) = 0;
    // The name under which this service knows a player's sign-in.
    virtual std::string LoginEventName() const { return "login"; }

    // The service in use; none (never ready) until the application sets one.
    static AnalyticsService& Current();
    // Null puts back the one that is never ready.
    static void SetCurrent(std::shared_ptr<AnalyticsService> service);
};

// No analytics at all: never ready, records nothing.
class NoAnalyticsService : public AnalyticsService {
public:
    void CheckReady(std::function<void(bool)> answer) override {
        if (answer)
            answer(false);
    }
    void LogEvent(const std::string&, const std::vector<Param>&) override {}
};
