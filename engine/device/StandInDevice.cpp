/*
 * Resolves the data path once, at construction, but leaves creating the folder to the first
 * request for it.
 */
#include "engine/device/StandInDevice.h"

#include <cstdlib>

#include "engine/device/DeviceCommon.h"

namespace engine {

StandInDevice::StandInDevice(const AppIdentity& identity)
    : BasicDevice(540, 960, identity.version),
      m_dataPath(DeviceCommon::DataFolder({}, identity.dataFolderName, std::getenv("XDG_DATA_HOME"),
                                          std::getenv("HOME"))) {}

bool StandInDevice::OpenURL(const std::string& url) {
    DeviceCommon::AcceptWebAddress(url);
    // False even for an accepted address, since nothing opens.
    return false;
}

std::filesystem::path StandInDevice::persistentDataPath() const {
    // A false result leaves the flag unset, so the next call tries again.
    if (!m_dataPathReady && !m_dataPath.empty())
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    return m_dataPath;
}

}  // namespace engine
