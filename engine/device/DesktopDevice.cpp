#include "engine/device/DesktopDevice.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/device/DeviceCommon.h"

namespace engine {

DesktopDevice::DesktopDevice(std::filesystem::path dataDirOverride)
    : m_dataPath(DeviceCommon::DataFolder(dataDirOverride)) {
    if (m_dataPath.empty()) {
        // Without HOME or an account entry there is no per-user folder; the
        // working folder at least keeps the player's data next to the game.
        std::error_code ec;
        m_dataPath = std::filesystem::current_path(ec) / "skyhop-data";
        Debug::LogWarning("Device: no home folder found; keeping data in {}", m_dataPath.string());
    }
}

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
    return SKYHOP_VERSION;
}

std::filesystem::path DesktopDevice::persistentDataPath() const {
    if (!m_dataPathReady) {
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    }
    return m_dataPath;
}

AlbumSaveResult DesktopDevice::SavePictureToAlbum(std::string_view album, std::string_view fileName,
                                                  int width, int height, const std::vector<uint8_t>& rgba) {
    return PictureAlbum::Save(PictureAlbum::DesktopPicturesFolder(), album, fileName, width, height, rgba);
}

}  // namespace engine
