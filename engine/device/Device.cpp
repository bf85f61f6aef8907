#include "engine/device/Device.h"

#include <atomic>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/device/StandInDevice.h"

namespace engine {

namespace {

std::atomic<DeviceServices*> g_current{nullptr};

}  // namespace

DeviceServices& Device::Get() {
    if (DeviceServices* current = g_current.load(std::memory_order_acquire))
        return *current;
    // The platform sets the device before anything else runs; reaching here is
    // our own fault. A release build keeps going on a stand-in device,
    // whose data folder is still the player's (named by the app's identity),
    // so nothing is saved in the wrong place.
    ENGINE_CHECK_MSG(false, "Device::Get() before Device::Set(); using a headless stand-in");
    static StandInDevice fallback(Runtime::config().identity);
    return fallback;
}

void Device::Set(DeviceServices* services) {
    g_current.store(services, std::memory_order_release);
}

bool Device::IsSet() {
    return g_current.load(std::memory_order_acquire) != nullptr;
}

AlbumSaveResult DeviceServices::SavePictureToAlbum(std::string_view album, std::string_view fileName,
                                                   int width, int height, const std::vector<uint8_t>& rgba) {
    return PictureAlbum::Save(persistentDataPath(), album, fileName, width, height, rgba);
}

bool DeviceServices::OfferFileDownload(std::string_view, std::string_view) {
    return false;
}

bool DeviceServices::PickFileToLoad(size_t, PickedFile) {
    return false;
}

}  // namespace engine
