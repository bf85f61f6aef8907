#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "game/base/SingletonDontDestroyed.h"
#include "game/services/AnalyticsService.h"

// Sends the daily sign-in event with the day of the first start and a
// retention mark for the first week. Its dates are kept in the preference
// store as "{year}_{month}_{day}" in local time, without leading zeros.
class AnalyticsManager : public SingletonDontDestroyed<AnalyticsManager> {
public:
    static constexpr const char* kFirstLogin = "FIRST_LOGIN";
    static constexpr const char* kLoginEvent = "LOGIN_EVENT";
    static constexpr const char* kFirstLoginDefault = "none";
    static constexpr const char* kLoginEventDefault = "1987_11_7";

    AnalyticsManager() = default;

    // The cached manager; on first use found in the scene or made, kept
    // across scene loads, and its readiness check started.
    static AnalyticsManager* Instance();

    // Starts the service's readiness check unless it already answered yes
    // (or is still under way).
    void Init();
    // The day's sign-in event; nothing on a day that already had one, nor
    // when the service answered that it is not there. Asked for while the
    // readiness check is still under way, it is made once, on the first frame
    // after the check answers ready.
    void SignIn();
    // Makes the sign-in that waits for the readiness answer, once it has come.
    void Update() override;

    // The stored first day, storing today's when there is none yet.
    std::string GetFirstLogin();
    // Year, Month and Day of the first day, in that order (refilled on each call).
    const std::vector<AnalyticsService::Param>& GetParam();
    // Whole days from the first day to today, 0 to 7; -1 outside the first week.
    int GetRetention();
    // True when today already had its sign-in event; false on a new day,
    // which it records as the day of the last event.
    bool isLogin();

    // Read on the main thread, set by the readiness answer on a worker thread.
    bool IsInit() const { return m_isInit->load(); }

    // "2019_3_7" of a local date.
    static std::string FormatDay(int year, unsigned month, unsigned day);

private:
    // Shared with the worker that answers the readiness check, so the answer
    // stays harmless when it comes after this manager has gone.
    std::shared_ptr<std::atomic<bool>> m_isInit = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_isChecking = std::make_shared<std::atomic<bool>>(false);
    std::vector<AnalyticsService::Param> list_param;
    bool m_bIsSignInPending = false;
};
