/*
 * Holds the games service in use, starting with NoGamesService, which SetCurrent also puts in for
 * null so that Current can always dereference.
 */
#include "game/services/GamesService.h"

namespace {
std::shared_ptr<GamesService>& Slot() {
    static std::shared_ptr<GamesService> service = std::make_shared<NoGamesService>();
    return service;
}
}  // namespace

GamesService& GamesService::Current() {
    return *Slot();
}

void GamesService::SetCurrent(std::shared_ptr<GamesService> service) {
    Slot() = service ? std::move(service) : std::make_shared<NoGamesService>();
}
