#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/headless/HeadlessApp.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "support/TestSupport.h"

// A headless world without graphics: renderers, cameras and the frame's
// queue all work on the CPU, so order, culling and batching are checked here.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessApp::Config config;
        config.dataDir = m_data.path();
        config.width = 1080;
        config.height = 1920;
        m_app = std::make_unique<engine::HeadlessApp>(config);
    }
    void TearDown() override { m_app.reset(); }

    static std::shared_ptr<engine::Texture> MakeTexture(int w = 64, int h = 64) {
        return engine::Texture::FromPixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 255));
    }
    // A 100 × 100 pixel sprite: one unit square at 100 pixels per unit.
    static std::shared_ptr<engine::Sprite> MakeSprite(std::shared_ptr<engine::Texture> tex,
                                                      engine::Vector2 pivot = {0.5f, 0.5f},
                                                      float ppu = 100.f) {
        return engine::Sprite::Create(std::move(tex), {0.f, 0.f, 100.f, 100.f}, pivot, ppu);
    }

    testsupport::TempDir m_data;
    std::unique_ptr<engine::HeadlessApp> m_app;
};
