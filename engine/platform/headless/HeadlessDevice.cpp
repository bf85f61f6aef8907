/*
 * Answers the game's device requests without a real device: accepted web addresses are recorded
 * rather than opened.
 */
#include "engine/platform/headless/HeadlessDevice.h"

#include "engine/device/DeviceCommon.h"

namespace engine {

HeadlessDevice::HeadlessDevice(std::filesystem::path dataPath)
    : BasicDevice(1080, 1920), m_dataPath(std::move(dataPath)) {}

bool HeadlessDevice::OpenURL(const std::string& url) {
    if (!DeviceCommon::AcceptWebAddress(url))
        return false;
    m_openedURLs.push_back(url);
    return true;
}

void HeadlessDevice::ClearRecords() {
    m_openedURLs.clear();
    m_vibrations.clear();
}

std::filesystem::path HeadlessDevice::persistentDataPath() const {
    // The flag takes EnsureFolder's result, so a failed creation is tried again on the next call;
    // the path is returned either way.
    if (!m_dataPathReady && !m_dataPath.empty()) {
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    }
    return m_dataPath;
}

}  // namespace engine
