#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/Device.h"

namespace engine {

// The device on a desktop (Linux and other POSIX systems): the language of
// the user's locale, real network reachability, the per-user data folder and
// the desktop's web browser. The window sets the screen size once it exists.
class DesktopDevice : public DeviceServices {
public:
    // `dataDirOverride` comes from "--data-dir DIR"; empty means the usual
    // per-user folder of the app. The app's identity names that folder and
    // gives the version the device reports.
    explicit DesktopDevice(const AppIdentity& identity = {}, std::filesystem::path dataDirOverride = {});

    SystemLanguage systemLanguage() const override;
    bool internetReachable() const override;
    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    void SetScreenSize(int width, int height);
    void SetNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
    bool neverSleep() const override { return m_neverSleep; }
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    int targetFrameRate() const override { return m_targetFrameRate; }
    void Quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    bool OpenURL(const std::string& url) override;
    // Desktops do not vibrate.
    void Vibrate(int) override {}
    std::string versionText() const override;
    std::filesystem::path persistentDataPath() const override;
    // Into the album's folder under the user's pictures folder.
    AlbumSaveResult SavePictureToAlbum(std::string_view album, std::string_view fileName, int width,
                                       int height, const std::vector<uint8_t>& rgba) override;

private:
    std::string m_version;
    std::string m_folderName;
    // The override until the folder is looked for, then the folder.
    mutable std::filesystem::path m_dataPath;
    mutable bool m_dataPathFound = false;
    int m_screenWidth = 540;
    int m_screenHeight = 960;
    bool m_neverSleep = false;
    int m_targetFrameRate = 60;
    bool m_quit = false;
    mutable bool m_dataPathReady = false;
};

}  // namespace engine
