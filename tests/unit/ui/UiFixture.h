/*
 * Drives the engine by hand for interface tests: the engine is reset before and after each test,
 * and time moves on when Frame is called. A test builds a canvas, hangs rects or images under it,
 * adds an event system and then sends touches. Each of Down, Move and Up queues one pointer event
 * and runs one frame, so its effects can be checked as soon as it returns. The helpers are static
 * and work on engine-wide state; the fixture itself holds nothing.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// An empty world on a 1080 × 1920 screen; helpers build interface trees and
// script touches a frame at a time.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        SetScreen(1080, 1920);
        if (const char* assets = std::getenv("SKYHOP_ASSETS"))
            engine::Resources::SetRoot(assets);
    }
    // Puts the size back too, so a test that called SetScreen does not leave its own size behind
    // for whatever runs next in the process.
    void TearDown() override {
        engine::Engine::Reset();
        SetScreen(1080, 1920);
    }

    // The screen and the input are each told the size separately, so a change has to reach both.
    static void SetScreen(int w, int h) {
        engine::Screen::SetSize(w, h);
        engine::Input::SetScreenSize(w, h);
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(1.0 / 60.0);
    }

    // An overlay canvas scaled to the 1080 × 1920 reference.
    static engine::Canvas* MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::CanvasScaler>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortOrder);
        // Lays the canvas out now, so a test can work with it before running a frame.
        canvas->UpdateLayout();
        return canvas;
    }

    static engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, engine::Vector2 size,
                                           engine::Vector2 position = {},
                                           engine::Vector2 anchorMin = {0.5f, 0.5f},
                                           engine::Vector2 anchorMax = {0.5f, 0.5f},
                                           engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* rt = engine::RectTransform::CreateObject(name, parent);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static engine::Image* MakeImage(const char* name, engine::Transform* parent, engine::Vector2 size,
                                    engine::Vector2 position = {}) {
        return MakeRect(name, parent, size, position)->gameObject()->AddComponent<engine::Image>();
    }

    static engine::EventSystem* MakeEventSystem() {
        return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // Touches in screen pixels, one phase per frame.
    static void Down(engine::Vector2 p, int id = 0) {
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Down, id, p});
        Frame();
    }
    static void Move(engine::Vector2 p, int id = 0) {
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Move, id, p});
        Frame();
    }
    static void Up(engine::Vector2 p, int id = 0) {
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Up, id, p});
        Frame();
    }
    // The press and the release fall in two successive frames, so a tap moves time on by 2/60 s.
    static void Tap(engine::Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }

    // The font built into the resource folder, or empty (the test then skips).
    static std::filesystem::path FontFile() {
        // An unset variable and a missing file both end in an empty path.
        const char* assets = std::getenv("SKYHOP_ASSETS");
        if (!assets)
            return {};
        std::filesystem::path f = std::filesystem::path(assets) / "Font" / "NotoSansCJK-Regular.otf";
        return std::filesystem::exists(f) ? f : std::filesystem::path{};
    }
};

// A macro because GTEST_SKIP returns from the function it is written in; inside a helper it would
// leave only the helper, and the test would go on.
#define SKIP_WITHOUT_FONT() \
    if (FontFile().empty()) \
    GTEST_SKIP() << "the font is not built (SKYHOP_ASSETS/Font/NotoSansCJK-Regular.otf)"
