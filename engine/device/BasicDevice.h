#pragma once
#include <string>
#include <utility>

#include "engine/device/Device.h"

namespace engine {

// What every device keeps as plain state rather than asks its system: the
// screen size the platform last set, the wishes the game states (never
// sleep, a frame rate), a quit asked for, and the version the app gives.
// Each platform's device adds what it really asks of its system.
class BasicDevice : public DeviceServices {
public:
    BasicDevice(int screenWidth, int screenHeight, std::string version = {})
        : m_screenWidth(screenWidth), m_screenHeight(screenHeight), m_version(std::move(version)) {}

    int screenWidth() const override { return m_screenWidth; }
    int screenHeight() const override { return m_screenHeight; }
    // Sizes that are not positive are ignored: a window being made or
    // minimised reports nothing to lay out on.
    void SetScreenSize(int width, int height);
    void SetNeverSleep(bool neverSleep) override { m_neverSleep = neverSleep; }
    bool neverSleep() const override { return m_neverSleep; }
    void SetTargetFrameRate(int framesPerSecond) override { m_targetFrameRate = framesPerSecond; }
    int targetFrameRate() const override { return m_targetFrameRate; }
    void Quit() override { m_quit = true; }
    bool quitRequested() const override { return m_quit; }
    std::string versionText() const override { return m_version; }

protected:
    void SetVersion(std::string version) { m_version = std::move(version); }
    void ClearQuitRequest() { m_quit = false; }

private:
    int m_screenWidth;
    int m_screenHeight;
    std::string m_version;
    bool m_neverSleep = false;
    int m_targetFrameRate = 60;
    bool m_quit = false;
};

}  // namespace engine
