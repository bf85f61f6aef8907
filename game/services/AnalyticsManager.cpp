#include "game/services/AnalyticsManager.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "game/profile/Account.h"

using engine::PlayerPrefs;

namespace {

struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
};

std::chrono::year_month_day Today() {
    // Rounds the account clock down to a whole day; all of today's dates here come from this one
    // clock.
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Account::Instance()->Now()));
}

Day TodayParts() {
    const auto t = Today();
    return {static_cast<int>(t.year()), static_cast<int>(static_cast<unsigned>(t.month())),
            static_cast<int>(static_cast<unsigned>(t.day()))};
}

std::string TodayText() {
    const Day d = TodayParts();
    return AnalyticsManager::FormatDay(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day));
}

// "2019_3_7" into its three numbers; nothing for any other text.
std::optional<Day> ParseDay(const std::string& text) {
    Day d;
    int* parts[3] = {&d.year, &d.month, &d.day};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        // from_chars stops at the first character that is not part of the number, and the check
        // below then demands "_" before the next one. Only the shape is tested: "2019_13_40"
        // parses, while "2019_3_7x" fails at the end.
        auto [next, ec] = std::from_chars(p, end, *parts[i]);
        if (ec != std::errc() || next == p)
            return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != '_')
                return std::nullopt;
            ++p;
        }
    }
    if (p != end)
        return std::nullopt;
    return d;
}

}  // namespace

AnalyticsManager* AnalyticsManager::Instance() {
    // Read before the call below, which creates the manager and would make this test come out
    // false.
    const bool fresh = !HasInstance();
    AnalyticsManager* manager = SingletonDontDestroyed<AnalyticsManager>::Instance();
    if (fresh)
        manager->Init();
    return manager;
}

std::string AnalyticsManager::FormatDay(int year, unsigned month, unsigned day) {
    return fmt::format("{}_{}_{}", year, month, day);
}

void AnalyticsManager::Init() {
    // exchange tests and claims the check in one step, so two calls cannot both start one.
    if (m_isInit->load() || m_isChecking->exchange(true))
        return;
    auto isInit = m_isInit;
    auto isChecking = m_isChecking;
    AnalyticsService::Current().CheckReady([isInit, isChecking](bool available) {
        // Stored before m_isChecking is cleared; the other way round, an Init in between could
        // start a needless second check.
        if (available)
            isInit->store(true);
        isChecking->store(false);
    });
}

void AnalyticsManager::Update() {
    // The answer sets the readiness before it ends the check, so a check seen
    // over reads its answer whole.
    if (!m_bIsSignInPending || m_isChecking->load())
        return;
    m_bIsSignInPending = false;
    if (m_isInit->load())
        SignIn();
}

std::string AnalyticsManager::GetFirstLogin() {
    std::string first = PlayerPrefs::GetString(kFirstLogin, kFirstLoginDefault);
    // Only this manager writes the key; anything unreadable starts the count afresh.
    if (first == kFirstLoginDefault || !ParseDay(first)) {
        first = TodayText();
        PlayerPrefs::SetString(kFirstLogin, first);
    }
    return first;
}

const std::vector<AnalyticsService::Param>& AnalyticsManager::GetParam() {
    list_param.clear();
    // The dereference relies on GetFirstLogin returning either a text that has already parsed or
    // today's own.
    const Day d = *ParseDay(GetFirstLogin());
    list_param.emplace_back("Year", d.year);
    list_param.emplace_back("Month", d.month);
    list_param.emplace_back("Day", d.day);
    return list_param;
}

int AnalyticsManager::GetRetention() {
    const Day d = *ParseDay(GetFirstLogin());
    using namespace std::chrono;
    const year_month_day first{year(d.year), month(static_cast<unsigned>(d.month)),
                               day(static_cast<unsigned>(d.day))};
    // Catches stored numbers that parse but name no real date.
    if (!first.ok())
        return -1;
    // Counted in calendar days, across month ends too: from 2019_3_7, 10 March gives 3 and 15
    // March gives 8, which becomes -1, as does a today before the first day.
    const auto days = (sys_days(Today()) - sys_days(first)).count();
    return days >= 0 && days <= 7 ? static_cast<int>(days) : -1;
}

bool AnalyticsManager::isLogin() {
    const std::optional<Day> stored = ParseDay(PlayerPrefs::GetString(kLoginEvent, kLoginEventDefault));
    const Day today = TodayParts();
    // Day, then month, then year: any stored part below today's is a new day.
    // A clock set back leaves every part at or above today's, so it is not.
    const bool newDay =
        !stored || stored->day < today.day || stored->month < today.month || stored->year < today.year;
    if (newDay) {
        // Stored before SignIn sends anything, so an event the service loses is not sent again
        // that day.
        PlayerPrefs::SetString(kLoginEvent, TodayText());
        return false;
    }
    return true;
}

void AnalyticsManager::SignIn() {
    if (!m_isInit->load()) {
        // The start asks at once and the answer comes on the service's own
        // thread, nearly always later: the sign-in waits for it rather than
        // being lost, which would also move the first day to whichever start
        // happened to win.
        if (m_isChecking->load())
            m_bIsSignInPending = true;
        return;
    }
    m_bIsSignInPending = false;
    if (isLogin())
        return;
    std::vector<AnalyticsService::Param> params = GetParam();
    params.emplace_back("Login", 1);
    const int retention = GetRetention();
    if (retention >= 0)
        params.emplace_back(fmt::format("Retention_{}", retention), 1);
    AnalyticsService& service = AnalyticsService::Current();
    service.LogEvent(service.LoginEventName(), params);
    engine::Debug::Log("analytics: sign-in event sent (retention day {})", retention);
}
