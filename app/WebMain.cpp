// The `skyhop` page: the game on the browser platform, with the resources the
// page preloaded at "/assets" and the data folder it keeps in IndexedDB.
#include <cstdio>
#include <memory>
#include <string>

#include "app/Identity.h"
#include "content/ContentRegistry.h"
#include "engine/device/Device.h"
#include "engine/platform/web/WebApp.h"
#include "game/services/LocalServices.h"

namespace {
// The page lives as long as the tab; so does the game.
std::unique_ptr<engine::WebApp> g_app;
}  // namespace

int main() {
    content::RegisterAll();
    engine::WebApp::Failure failure = engine::WebApp::Failure::None;
    std::string error;
    g_app = engine::WebApp::Create({"/assets", std::nullopt, app::Identity()}, failure, error);
    if (!g_app) {
        std::fprintf(stderr, "skyhop: %s\n", error.c_str());
        return 1;
    }
    // The desktop's own leaderboard, achievements and analytics file, kept in
    // the data folder the page keeps in IndexedDB; a page has no threads.
    InstallLocalServices(engine::Device::Get().persistentDataPath(), false);
    g_app->LoadScene(content::StartSceneName());
    g_app->Run();
}
