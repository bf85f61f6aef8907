#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// The desktop target: an SDL2 window, portrait, with an OpenGL ES 3.0
// context, running the frame loop in real time. The game keeps its 9:16
// shape inside the window (letterboxed), so the screen the game sees is that
// area; the mouse is touch 0, real touches are touches 1 and up, Escape is
// the back key, F11 toggles full screen, and losing focus or minimising
// pauses the application. The window's size, place and full-screen state
// are remembered in the data folder between starts.
class SdlApp {
public:
    struct Config {
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        std::optional<uint32_t> seed;
        // Window size in screen points; 0 × 0 opens the player's last window,
        // or on a first start one that fits the display.
        int width = 0;
        int height = 0;
        bool logToFile = true;
        // The app's name (the window's title), data folder, log and version.
        AppIdentity identity;
    };

    enum class Failure { None, NoDisplay, NoGraphics };

    // Null, with the reason, when no window or context could be made.
    static std::unique_ptr<SdlApp> Create(Config config, Failure& failure, std::string& error);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Asks for the scene; it loads at the end of the first frame.
    bool LoadScene(const std::string& name);
    // Runs until the window closes, the game quits or `keepRunning` says no
    // (checked every frame; the signal handler's flag). Returns the exit code.
    int Run(bool (*keepRunning)());

private:
    SdlApp() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
