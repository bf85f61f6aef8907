#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/base/SpriteManager.h"
#include "support/TestSupport.h"

// An empty world on the built resources, frames of 1/8 s (exact in binary,
// so frame-by-frame expectations hold to the bit), and a recording device.
class AnimTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        engine::Engine::Reset();
        if (const char* assets = std::getenv("SKYHOP_ASSETS"))
            engine::Resources::SetRoot(assets);
        SpriteManager::Release();
        m_previousDevice = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
        engine::Device::Set(&device);
        // One frame first, so routines started between frames see a frame's delta.
        engine::Engine::Frame(kFrame);
    }
    void TearDown() override {
        engine::Engine::Reset();
        SpriteManager::Release();
        engine::Device::Set(m_previousDevice);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(kFrame);
    }

    testsupport::TempDir dataDir;
    engine::HeadlessDevice device{dataDir.path()};

private:
    engine::DeviceServices* m_previousDevice = nullptr;
};
