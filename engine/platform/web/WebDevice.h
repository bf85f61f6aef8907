#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

namespace engine {

// The device in a web browser: the page's language, the browser's idea of
// being online, the data folder the page keeps in IndexedDB, new tabs for web
// addresses and the vibration of phones that have it. The app sets the screen
// size as the page's layout changes.
class WebDevice : public DeviceServices {
public:
    // The folder the page mounts on IndexedDB before the game starts.
    static constexpr const char* kDataRoot = "/data";

    explicit WebDevice(const AppIdentity& identity);

    SystemLanguage systemLanguage() const override;
    bool internetReachable() const override;
    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    void SetScreenSize(int width, int height);
    // A page cannot hold the screen awake without asking on every visit; the
    // wish is kept and reported.
    void SetNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
    bool neverSleep() const override { return m_neverSleep; }
    // The browser paces frames to the display; the rate is kept for the game to read.
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    int targetFrameRate() const override { return m_targetFrameRate; }
    void Quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    bool OpenURL(const std::string& url) override;
    void Vibrate(int milliseconds) override;
    std::string versionText() const override { return m_version; }
    std::filesystem::path persistentDataPath() const override { return m_dataPath; }

private:
    std::string m_version;
    std::filesystem::path m_dataPath;
    int m_screenWidth = 540;
    int m_screenHeight = 960;
    bool m_neverSleep = false;
    int m_targetFrameRate = 60;
    bool m_quit = false;
};

}  // namespace engine
