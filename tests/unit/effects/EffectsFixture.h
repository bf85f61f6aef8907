/*
 * Gives effect tests a reset engine, the built resources, a headless device and prefabs they can
 * instantiate by path. SetUp sets the resource root first, then the atlas, device, prefabs and
 * random seed, and runs one frame; tests then step time with Frames. TearDown resets the engine
 * before it puts the previous device back.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/effects/EffectPrefabs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "game/base/GLOBAL.h"
#include "game/base/SpriteManager.h"
#include "game/toolkit/BEGIEffectManager.h"
#include "game/toolkit/Effect.h"
#include "support/TestSupport.h"

// An empty play scene on the built resources with the effect prefabs
// registered. Frames of 1/8 s (exact in binary) keep timings on whole frames.
class EffectsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;
    using Type = BEGIEffectManager::EffectType;

    void SetUp() override {
        engine::Engine::Reset();
        const char* assets = testsupport::BuiltAssets();
        // GTEST_SKIP returns from this function only, so a derived SetUp has to test IsSkipped
        // before it uses a prefab.
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        engine::Resources::SetRoot(assets);
        SpriteManager::Release();
        GLOBAL::setAtlasLoad("Atlas_Font");
        // Kept before the swap so that TearDown can hand it back; device itself dies with the
        // fixture.
        m_previousDevice = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
        engine::Device::Set(&device);
        content::effects::RegisterEffectGetCoin();
        content::effects::RegisterEffectBestScore();
        content::effects::RegisterEffectJumpFinish();
        content::effects::RegisterEffectPerfectJump();
        content::effects::RegisterEffectPiece();
        content::effects::RegisterEffectManager();
        content::effects::RegisterBestScoreMarker();
        content::effects::RegisterRewardObject();
        // A fixed seed makes draws from the engine's random source repeat from run to run.
        engine::Random::InitState(1234);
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

    static BEGIEffectManager* MakePool() {
        engine::GameObject* go = engine::Prefabs::Instantiate(content::effects::kEffectManagerPath);
        return go ? go->GetComponent<BEGIEffectManager>() : nullptr;
    }

    // Declared before device, whose initializer reads its path; destruction then runs the other
    // way, device first.
    testsupport::TempDir dataDir;
    engine::HeadlessDevice device{dataDir.path()};

private:
    engine::DeviceServices* m_previousDevice = nullptr;
};
