/*
 * Makes the local games service and the local analytics current, both working in the same data
 * folder. Analytics count as enabled when the settings have no "analytics_enabled" entry.
 */
#include "game/services/LocalServices.h"

#include <memory>

#include "engine/core/Settings.h"
#include "game/services/AnalyticsService.h"
#include "game/services/GamesService.h"
#include "game/services/LocalAnalyticsService.h"
#include "game/services/LocalGamesService.h"

void InstallLocalServices(const std::filesystem::path& dataFolder, bool workerThreads) {
    GamesService::SetCurrent(LocalGamesService::ForThisGame(dataFolder));
    AnalyticsService::SetCurrent(std::make_shared<LocalAnalyticsService>(
        dataFolder, engine::Settings::Bool("analytics_enabled", true), workerThreads));
}
