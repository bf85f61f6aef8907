#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/BasicDevice.h"

namespace engine {

// The device of headless runs and tests: every answer is settable, and what
// the game asks of the device (vibrations, web addresses) is recorded instead
// of done. Nothing outside the given data folder is touched.
class HeadlessDevice : public BasicDevice {
public:
    explicit HeadlessDevice(std::filesystem::path dataPath);

    SystemLanguage systemLanguage() const override { return m_language; }
    void SetSystemLanguage(SystemLanguage language) { m_language = language; }
    bool internetReachable() const override { return m_reachable; }
    void SetInternetReachable(bool reachable) { m_reachable = reachable; }
    // Lets a test run on after a quit was asked for.
    void ClearQuit() { ClearQuitRequest(); }

    // Records a web address (never opens it). Refuses what the desktop would
    // refuse, so a test sees the same answer.
    bool OpenURL(const std::string& url) override;
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    // Records the length in milliseconds.
    void Vibrate(int milliseconds) override { m_vibrations.push_back(milliseconds); }
    const std::vector<int>& vibrations() const { return m_vibrations; }
    void ClearRecords();

    void SetVersionText(std::string text) { SetVersion(std::move(text)); }

    // A test plays the device of a page: one that cannot quit, or that keeps
    // no saves.
    bool canQuit() const override { return m_canQuit; }
    void SetCanQuit(bool canQuit) { m_canQuit = canQuit; }
    DataKeeping dataKeeping() const override { return m_keeping; }
    void SetDataKeeping(DataKeeping keeping) { m_keeping = keeping; }
    // Created on first use.
    std::filesystem::path persistentDataPath() const override;

private:
    std::filesystem::path m_dataPath;
    SystemLanguage m_language = SystemLanguage::English;
    bool m_reachable = true;
    bool m_canQuit = true;
    DataKeeping m_keeping = DataKeeping::Kept;
    std::vector<std::string> m_openedURLs;
    std::vector<int> m_vibrations;
    mutable bool m_dataPathReady = false;
};

}  // namespace engine
