/*
 * Gives popup tests a fresh engine with the game's tables loaded. SetUp resets the engine, sizes
 * the screen, picks the language, registers popup prefabs by path and builds the canvas; tests
 * then open and close popups through the shared manager and step time by hand. TearDown resets the
 * engine again.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/ToolkitContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/base/GLOBAL.h"
#include "game/base/UIPopup.h"
#include "game/base/UIPopupMgr.h"
#include "game/base/UIRoot.h"
#include "game/profile/Account.h"
#include "game/tables/TableMgr.h"

// A popup that counts its closings, registered for the kinds the tests use
// besides the real message box.
class CountingPopup : public UIPopup {
public:
    int m_nExits = 0;
    void OnExit() override {
        UIPopup::OnExit();
        ++m_nExits;
    }
};

inline engine::GameObject* BuildCountingPopup(const char* name) {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name);
    rt->gameObject()->AddComponent<CountingPopup>();
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

// A scene interface: an overlay canvas that is the scene's popup root.
inline engine::GameObject* BuildInterfaceRoot(const char* name = "Canvas") {
    engine::RectTransform* rt = engine::RectTransform::CreateObject(name);
    rt->gameObject()->AddComponent<engine::CanvasScaler>();
    rt->gameObject()->AddComponent<engine::Canvas>();
    rt->gameObject()->AddComponent<UIRoot>();
    return rt->gameObject();
}

class PopupTest : public ::testing::Test {
protected:
    // With no asset path the skip macro returns from here, leaving root and mgr null; googletest
    // then passes over the test body but still calls TearDown.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetSize(1080, 1920);
        // Same size as the screen, so a queued pointer at (540, 960) is its middle.
        engine::Input::SetScreenSize(1080, 1920);
        const char* assets = std::getenv("SKYHOP_ASSETS");
        if (!assets)
            GTEST_SKIP() << "SKYHOP_ASSETS is not set";
        engine::Resources::SetRoot(assets);
        GLOBAL::loadAtlas();
        TableMgr::Instance()->setUp();
        Account::Instance()->setLanguage(ED::LanguageType::English);
        content::RegisterPopupPrefabs();
        for (PopupType t : {PopupType::Option, PopupType::Notice, PopupType::PieceAds, PopupType::Continue}) {
            const std::string path(*PathAttribute::GetPath(t));
            // Takes what follows the last slash: "a/b/Foo" gives "Foo". Without a slash, npos + 1
            // wraps to 0 and the whole path is the name.
            const std::string name = path.substr(path.rfind('/') + 1);
            // Captured by value, because the builder can run after this loop's string is gone.
            engine::Prefabs::Register(path, [name] { return BuildCountingPopup(name.c_str()); });
        }
        root = BuildInterfaceRoot();
        mgr = UIPopupMgr::Instance();
    }
    void TearDown() override { engine::Engine::Reset(); }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(1.0 / 60.0);
    }

    engine::GameObject* root = nullptr;
    UIPopupMgr* mgr = nullptr;
};
