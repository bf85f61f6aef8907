#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "game/base/GLOBAL.h"

namespace bench {

// The built resource folder: $SKYHOP_ASSETS, else build/assets beside build/bench.
inline std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("SKYHOP_ASSETS"))
        return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

// A headless game at 60 frames a second on a fresh data folder (a first
// start) named `dataFolder` under the temporary folder, every scene
// registered and the process-wide flow put back as a launch has it, so the
// scene loaded next starts on its own. `render` draws from the first frame,
// in a frame of width × height pixels.
inline std::unique_ptr<engine::HeadlessApp> MakeApp(const char* dataFolder, bool render, int width = 1080,
                                                    int height = 1920) {
    GLOBAL::eFlowState = ED::FlowState::None;
    GLOBAL::bIsSceneMove = false;
    GLOBAL::bIsBackKey = true;
    engine::HeadlessApp::Config config;
    config.dataDir = std::filesystem::temp_directory_path() / dataFolder;
    std::error_code ec;
    std::filesystem::remove_all(config.dataDir, ec);
    config.assetsDir = AssetsDir();
    config.frameSeconds = 1.0 / 60.0;
    config.render = render;
    config.width = width;
    config.height = height;
    auto app = std::make_unique<engine::HeadlessApp>(config);
    content::RegisterAll();
    content::demo::RegisterAll();
    return app;
}

}  // namespace bench
