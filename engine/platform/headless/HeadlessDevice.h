#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/Device.h"

namespace engine {

// The device of headless runs and tests: every answer is settable, and what
// the game asks of the device (vibrations, web addresses) is recorded instead
// of done. Nothing outside the given data folder is touched.
class HeadlessDevice : public DeviceServices {
public:
    explicit HeadlessDevice(std::filesystem::path dataPath);

    SystemLanguage systemLanguage() const override { return m_language; }
    void SetSystemLanguage(SystemLanguage language) { m_language = language; }
    bool internetReachable() const override { return m_reachable; }
    void SetInternetReachable(bool reachable) { m_reachable = reachable; }
    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    // Sizes that are not positive are ignored.
    void SetScreenSize(int width, int height);

    void SetNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
    bool neverSleep() const override { return m_neverSleep; }
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    int targetFrameRate() const override { return m_targetFrameRate; }
    void Quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    // Lets a test run on after a quit was asked for.
    void ClearQuit() { m_quit = false; }

    // Records a web address (never opens it). Refuses what the desktop would
    // refuse, so a test sees the same answer.
    bool OpenURL(const std::string& url) override;
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    // Records the length in milliseconds.
    void Vibrate(int milliseconds) override { m_vibrations.push_back(milliseconds); }
    const std::vector<int>& vibrations() const { return m_vibrations; }
    void ClearRecords();

    std::string versionText() const override;
    void SetVersionText(std::string text) { m_versionText = std::move(text); }
    // Created on first use.
    std::filesystem::path persistentDataPath() const override;

private:
    std::filesystem::path m_dataPath;
    SystemLanguage m_language = SystemLanguage::English;
    bool m_reachable = true;
    int m_screenWidth = 1080;
    int m_screenHeight = 1920;
    bool m_neverSleep = false;
    int m_targetFrameRate = 60;
    bool m_quit = false;
    std::vector<std::string> m_openedURLs;
    std::vector<int> m_vibrations;
    std::string m_versionText;
    mutable bool m_dataPathReady = false;
};

}  // namespace engine
