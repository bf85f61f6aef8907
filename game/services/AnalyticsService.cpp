/*
 * Holds the analytics service in use; Slot is never empty, because SetCurrent replaces null with
 * NoAnalyticsService, so Current dereferences without a check.
 */
#include "game/services/AnalyticsService.h"

namespace {
std::shared_ptr<AnalyticsService>& Slot() {
    static std::shared_ptr<AnalyticsService> service = std::make_shared<NoAnalyticsService>();
    return service;
}
}  // namespace

AnalyticsService& AnalyticsService::Current() {
    return *Slot();
}

void AnalyticsService::SetCurrent(std::shared_ptr<AnalyticsService> service) {
    Slot() = service ? std::move(service) : std::make_shared<NoAnalyticsService>();
}
