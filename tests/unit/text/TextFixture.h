#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"

// An empty world on a 1080 × 1920 screen with the built resources and their
// atlases; tests that need them skip when the resources are not built.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Input::SetScreenSize(1080, 1920);
        const char* assets = std::getenv("SKYHOP_ASSETS");
        if (!assets)
            GTEST_SKIP() << "SKYHOP_ASSETS is not set";
        engine::Resources::SetRoot(assets);
        GLOBAL::loadAtlas();
    }
    void TearDown() override { engine::Engine::Reset(); }

    static engine::RectTransform* MakeCanvas() {
        engine::RectTransform* rt = engine::RectTransform::CreateObject("Canvas");
        rt->gameObject()->AddComponent<engine::CanvasScaler>();
        rt->gameObject()->AddComponent<engine::Canvas>()->UpdateLayout();
        return rt;
    }
};
