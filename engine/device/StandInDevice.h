#pragma once
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/device/BasicDevice.h"

namespace engine {

// The device a release build falls back on when something asks for one
// before the platform set its own (our own fault, logged once): English,
// offline, opening and vibrating nothing, with the app's usual per-user data
// folder from the environment, so nothing is saved in the wrong place.
class StandInDevice : public BasicDevice {
public:
    explicit StandInDevice(const AppIdentity& identity);

    SystemLanguage systemLanguage() const override { return SystemLanguage::English; }
    bool internetReachable() const override { return false; }
    bool OpenURL(const std::string& url) override;
    void Vibrate(int) override {}
    // Empty when the environment names no home folder; created on first use.
    std::filesystem::path persistentDataPath() const override;

private:
    std::filesystem::path m_dataPath;
    mutable bool m_dataPathReady = false;
};

}  // namespace engine
