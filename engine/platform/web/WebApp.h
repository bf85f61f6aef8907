#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// The browser target: the page's canvas with a WebGL 2 context, filling the
// window upright and keeping the game's 9:16 shape inside it (letterboxed) at
// the device's pixel ratio. Touches, the mouse and the keys arrive as on the
// desktop; a hidden tab or a lost focus pauses the application. The data
// folder lives in IndexedDB: the page loads it before the game starts, and
// every finished save is flushed back.
class WebApp {
public:
    struct Config {
        std::filesystem::path assetsDir;
        std::optional<uint32_t> seed;
        // The app's name, data folder, log and version.
        AppIdentity identity;
    };

    enum class Failure { None, NoGraphics };

    // Null, with the reason, when the canvas has no WebGL 2 context; the page
    // then shows the reason instead of a blank canvas.
    static std::unique_ptr<WebApp> Create(Config config, Failure& failure, std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool LoadScene(const std::string& name);
    // Hands the frame loop to the browser (one frame per animation frame).
    // The app must outlive the page: Run does not come back.
    [[noreturn]] void Run();

private:
    WebApp() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
