#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/device/BasicDevice.h"

namespace engine {

// The device on a desktop (Linux and other POSIX systems): the language of
// the user's locale, real network reachability, the per-user data folder and
// the desktop's web browser. The window sets the screen size once it exists.
class DesktopDevice : public BasicDevice {
public:
    // `dataDirOverride` comes from "--data-dir DIR"; empty means the usual
    // per-user folder of the app. The app's identity names that folder and
    // gives the version the device reports.
    explicit DesktopDevice(const AppIdentity& identity = {}, std::filesystem::path dataDirOverride = {});

    SystemLanguage systemLanguage() const override;
    bool internetReachable() const override;
    bool OpenURL(const std::string& url) override;
    // Starts `program url` (found on PATH, no shell; the address is one
    // argument) without waiting for it. Refuses, with a log line, anything that
    // is not a web address. False when refused or when the program cannot start.
    static bool OpenURLWith(const std::string& url, const char* program);
    // Desktops do not vibrate.
    void Vibrate(int) override {}
    std::filesystem::path persistentDataPath() const override;
    // Into the album's folder under the user's pictures folder.
    AlbumSaveResult SavePictureToAlbum(std::string_view album, std::string_view fileName, int width,
                                       int height, const std::vector<uint8_t>& rgba) override;

private:
    std::string m_folderName;
    // The override until the folder is looked for, then the folder.
    mutable std::filesystem::path m_dataPath;
    mutable bool m_dataPathFound = false;
    mutable bool m_dataPathReady = false;
};

}  // namespace engine
