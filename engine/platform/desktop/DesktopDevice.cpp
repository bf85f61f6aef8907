/*
 * Answers the engine's questions about the machine by handing each to a desktop helper. The state
 * kept here is the data path: it begins as the override, is resolved on the first request and is
 * then made on disk.
 */
#include "engine/platform/desktop/DesktopDevice.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/device/DeviceCommon.h"
#include "engine/platform/desktop/ChildProcess.h"
#include "engine/platform/desktop/DesktopFolders.h"
#include "engine/platform/desktop/DesktopNetwork.h"

namespace engine {

DesktopDevice::DesktopDevice(const AppIdentity& identity, std::filesystem::path dataDirOverride)
    : BasicDevice(540, 960, identity.version),
      m_folderName(identity.dataFolderName),
      m_dataPath(std::move(dataDirOverride)) {}

SystemLanguage DesktopDevice::systemLanguage() const {
    return DeviceCommon::LanguageFromEnvironment();
}

bool DesktopDevice::internetReachable() const {
    return DesktopNetwork::Reachable();
}

bool DesktopDevice::OpenURL(const std::string& url) {
    return OpenURLWith(url, "xdg-open");
}

bool DesktopDevice::OpenURLWith(const std::string& url, const char* program) {
    if (!DeviceCommon::AcceptWebAddress(url))
        return false;
    // Success means only that the opener was launched; its later exit code is not passed on.
    if (const int error = ChildProcess::Start(program, {url}); error != 0) {
        Debug::LogError("Device: cannot start {} to open a web address ({})", program,
                        std::generic_category().message(error));
        return false;
    }
    return true;
}

std::filesystem::path DesktopDevice::persistentDataPath() const {
    if (!m_dataPathReady) {
        // Looked for on first use: a device that never saves never asks.
        if (!m_dataPathFound) {
            // Set before the lookup so that it runs once: m_dataPath is both its input and its
            // result, and a second pass would take the folder found for an override.
            m_dataPathFound = true;
            m_dataPath = DesktopFolders::DataFolder(m_dataPath, m_folderName);
            if (m_dataPath.empty()) {
                // Without HOME or an account entry there is no per-user folder,
                // and the working folder is nobody's: nothing is saved.
                Debug::LogError("Device: no home folder found; the player's data is not kept");
                return m_dataPath;
            }
        }
        // While this gives false, later calls try the folder again; once true, they return the
        // path at once. The path is returned either way.
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    }
    return m_dataPath;
}

AlbumSaveResult DesktopDevice::SavePictureToAlbum(std::string_view album, std::string_view fileName,
                                                  int width, int height, const std::vector<uint8_t>& rgba) {
    // The pictures folder is not remembered: each save runs xdg-user-dir and waits for it.
    return PictureAlbum::Save(DesktopFolders::PicturesFolder(), album, fileName, width, height, rgba);
}

}  // namespace engine
