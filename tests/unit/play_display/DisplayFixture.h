#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/play/InGameDisplay.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIRoot.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"
#include "support/TestSupport.h"

// The play scene's interface on the built resources: a canvas that is the
// popup root, the real display laid out on it and the continue offer's
// prefab registered. Frames of 1/8 s (exact in binary) are longer than the
// offer's tick, so every frame is one tick of its gauge.
class DisplayTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void SetUp() override {
        engine::Engine::Reset();
        const char* assets = testsupport::BuiltAssets();
        if (!assets)
            GTEST_SKIP() << "no built resource folder";
        engine::Resources::SetRoot(assets);
        engine::Screen::SetSize(1080, 1920);
        engine::Input::SetScreenSize(1080, 1920);
        m_previousDevice = engine::Device::IsSet() ? &engine::Device::Get() : nullptr;
        engine::Device::Set(&device);
        GLOBAL::loadAtlas();
        TableMgr::Instance()->setUp();
        Account::Instance()->setLanguage(ED::LanguageType::English);
        content::play::RegisterContinuePopup();

        engine::RectTransform* canvas = engine::RectTransform::CreateObject("Canvas");
        canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        canvas->gameObject()->AddComponent<engine::Canvas>();
        canvas->gameObject()->AddComponent<UIRoot>();
        ui = content::play::BuildInGameDisplay(canvas->transform());
        // One frame first, so what starts between frames sees a frame's delta.
        engine::Engine::Frame(kFrame);
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Device::Set(m_previousDevice);
    }

    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(dt);
    }

    // Presses a button of the built layout as a tap would.
    static void Click(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* button = go->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << go->name() << " is no button";
        button->onClick().Invoke();
    }

    testsupport::TempDir dataDir;
    engine::HeadlessDevice device{dataDir.path()};
    UI_InGame* ui = nullptr;

private:
    engine::DeviceServices* m_previousDevice = nullptr;
};
