#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/platform/headless/OffscreenContext.h"

namespace engine {

// The headless target: a virtual clock that advances a chosen frame length
// per frame, scripted touches and keys, and no window. Tests and tools drive
// the game through it exactly as the desktop loop would.
class HeadlessApp {
public:
    struct Config {
        std::filesystem::path dataDir;
        std::filesystem::path assetsDir;
        std::optional<uint32_t> seed = 1;
        double frameSeconds = 1.0 / 60.0;
        int width = 1080;
        int height = 1920;
        bool logToFile = false;
        // Draw every frame into an offscreen target of width × height
        // (screenshots, render tests). Off: no graphics at all, until
        // SetRendering(true) asks for them.
        bool render = false;
        // The app's name, data folder, log and version; the log file needs its name.
        AppIdentity identity;
    };

    explicit HeadlessApp(Config config);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    HeadlessDevice& device() { return m_device; }
    const Config& config() const { return m_config; }

    // Asks for the scene and runs the frame at whose end it loads.
    bool LoadScene(const std::string& name);
    void Step(int frames = 1);
    // The length of the frames to come: a long one is a hitch (a slow load,
    // a window drag) as the game would live through it.
    void SetFrameSeconds(double seconds) { m_config.frameSeconds = seconds; }
    // Steps until `done` holds after a frame; false when maxFrames ran out first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Runs until the game asks to quit or `maxFrames` (negative: no limit) ran.
    int64_t Run(int64_t maxFrames);

    // A tap: pressed in the next frame, released in the one after.
    void Tap(Vector2 pixel, int fingerId = 0);
    void TouchDown(Vector2 pixel, int fingerId = 0);
    void TouchMove(Vector2 pixel, int fingerId = 0);
    void TouchUp(Vector2 pixel, int fingerId = 0);
    // The back key (Escape): pressed in the next frame, released in the one after.
    void PressBack();
    void PressKey(KeyCode key);
    // The application goes to the background (true) or comes back (false).
    void SetInBackground(bool background);

    int64_t frame() const;

    // True when frames are drawn (asked for, and a context could be made).
    bool rendering() const { return m_renderSystem != 0; }
    // Drawing on or off from the next frame. A long stretch of play can be
    // simulated undrawn and only its last frames drawn: the offscreen target
    // is made the first time drawing is asked for and kept, with the last
    // frame drawn in it, while the app lives. False when drawing was asked
    // for and no context could be made (logged).
    bool SetRendering(bool on);
    // Waits until the last frame is drawn, as a window's buffer swap would.
    void Present();
    // The last frame drawn, as a PNG; false when not rendering or when the file
    // cannot be written in full (the reason in `why` when given, else logged).
    bool Screenshot(const std::filesystem::path& file, std::string* why = nullptr);
    // The last frame drawn, RGBA rows top row first; empty when not rendering.
    std::vector<uint8_t> ReadPixels(int& width, int& height);

private:
    void QueueAt(int64_t frame, std::function<void()> action);

    Config m_config;
    HeadlessDevice m_device;
    std::multimap<int64_t, std::function<void()>> m_scheduled;
    std::unique_ptr<OffscreenContext> m_offscreen;
    int m_renderSystem = 0;
};

}  // namespace engine
