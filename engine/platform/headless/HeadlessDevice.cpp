/*
 * Answers the game's device calls from stored fields and keeps a list of the web addresses it
 * asked to open.
 */
#include "engine/platform/headless/HeadlessDevice.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/device/DeviceCommon.h"

namespace engine {

HeadlessDevice::HeadlessDevice(std::filesystem::path dataPath) : m_dataPath(std::move(dataPath)) {}

void HeadlessDevice::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    m_screenWidth = width;
    m_screenHeight = height;
}

bool HeadlessDevice::OpenURL(const std::string& url) {
    if (!DeviceCommon::IsWebAddress(url)) {
        Debug::LogWarning("Device: refused to open an address that is not http or https");
        return false;
    }
    m_openedURLs.push_back(url);
    return true;
}

void HeadlessDevice::ClearRecords() {
    m_openedURLs.clear();
    m_vibrations.clear();
}

std::string HeadlessDevice::versionText() const {
    return m_versionText;
}

std::filesystem::path HeadlessDevice::persistentDataPath() const {
    // A failure leaves the flag false, so the next call tries the folder again; the path is
    // returned either way, and an empty one is never created.
    if (!m_dataPathReady && !m_dataPath.empty()) {
        m_dataPathReady = DeviceCommon::EnsureFolder(m_dataPath);
    }
    return m_dataPath;
}

}  // namespace engine
