/*
 * Answers the game's questions about a desktop machine, mostly by forwarding to DeviceCommon and
 * PictureAlbum, while screen size and version are plain stored values. The data folder is resolved
 * lazily: the constructor only keeps the override and the folder name, and persistentDataPath
 * turns them into a path that later calls reuse.
 */
#include "engine/device/DesktopDevice.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/device/DeviceCommon.h"

namespace engine {

DesktopDevice::DesktopDevice(const AppIdentity& identity, std::filesystem::path dataDirOverride)
    : m_version(identity.version),
      m_folderName(identity.dataFolderName),
      m_dataPath(std::move(dataDirOverride)) {}

SystemLanguage DesktopDevice::systemLanguage() const {
    return DeviceCommon::LanguageFromEnvironment();
}

bool DesktopDevice::internetReachable() const {
    return DeviceCommon::NetworkReachable();
}

void DesktopDevice::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    m_screenWidth = width;
    m_screenHeight = height;
}

bool DesktopDevice::OpenURL(const std::string& url) {
    return DeviceCommon::OpenURL(url);
}

std::string DesktopDevice::versionText() const {
    return m_version;
}

std::filesystem::path DesktopDevice::persistentDataPath() const {
    if (!m_dataPathReady) {
        // Looked for on first use: a device that never saves never asks.
        if (!m_dataPathFound) {
            m_dataPathFound = true;
            // Going in, m_dataPath still holds the constructor's override, which may be empty; the
            // folder found replaces it.
            m_dataPath = DeviceCommon::DataFolder(m_dataPath, m_folderName);
            if (m_dataPath.empty()) {
                // Without HOME or an account entry there is no per-user folder,
                // and the working folder is nobody's: nothing is saved.
                Debug::LogError("Device: no home folder found; the player's data is not kept");
                return m_dataPath;
            }
        }
        // Kept apart from m_dataPathFound so that a failed creation is tried again on the next
        // call without a new lookup. The path is returned either way.
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    }
    return m_dataPath;
}

AlbumSaveResult DesktopDevice::SavePictureToAlbum(std::string_view album, std::string_view fileName,
                                                  int width, int height, const std::vector<uint8_t>& rgba) {
    return PictureAlbum::Save(PictureAlbum::DesktopPicturesFolder(), album, fileName, width, height, rgba);
}

}  // namespace engine
