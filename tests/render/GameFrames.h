#pragma once
// The fixture of the render tests that picture the game itself: the built
// game headless at 1080 x 1920 (or another screen's size) on a fresh data folder, with every scene
// registered and the process-wide play state put back before and after.
// Drawing stays off until a test asks for its last frames (DrawLastFrames).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "content/ContentRegistry.h"
#include "content/demo/DemoScenes.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "support/PlayState.h"
#include "support/TestSupport.h"

namespace rendertest {

template <typename Base = ::testing::Test>
class GameFrames : public Base {
protected:
    // Call first in SetUp; the seed fixes the scene's random choices.
    void StartGame(uint32_t seed, int width = 1080, int height = 1920) {
        testsupport::ResetPlayState();
        const char* assets = std::getenv("SKYHOP_ASSETS");
        ASSERT_TRUE(assets) << "SKYHOP_ASSETS must name the built resource folder";
        engine::HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.assetsDir = assets;
        config.seed = seed;
        config.frameSeconds = 1.0 / 60.0;
        config.width = width;
        config.height = height;
        config.render = false;
        m_app = std::make_unique<engine::HeadlessApp>(config);
        content::RegisterAll();
        content::demo::RegisterAll();
    }
    void TearDown() override {
        m_app.reset();
        testsupport::ResetPlayState();
    }

    testsupport::TempDir m_data;
    std::unique_ptr<engine::HeadlessApp> m_app;
};

}  // namespace rendertest
