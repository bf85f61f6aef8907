// The drag and zoom widgets on a plain interface, fed by the input manager's
// events as fingers would feed them: the zoom steps and their range, the
// pull back to the centre, the drag's limit lines and its dead zone, and the
// desktop's wheel zooming about the pointer.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UiDrag.h"
#include "game/screens/UiDragZoom.h"
#include "game/screens/UiZoom.h"
#include "game/toolkit/InputMgr.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class DragZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::SetSize(1080, 1920);
        engine::Input::SetScreenSize(1080, 1920);
        canvas = engine::RectTransform::CreateObject("Canvas");
        canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        canvas->gameObject()->AddComponent<engine::Canvas>();
        input = engine::GameObject::Create("InputMgr")->AddComponent<InputMgr>();
        view = engine::RectTransform::CreateObject("View", canvas->transform());
        view->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        picture = engine::RectTransform::CreateObject("Picture", view->transform());
        picture->SetSizeDelta({1080.f, 720.f});
        zoom = view->gameObject()->AddComponent<UiDragZoom>();
        zoom->m_trnDragTarget = picture->transform();
        auto line = [this](const char* name, Vector2 at) {
            engine::RectTransform* rt = engine::RectTransform::CreateObject(name, view->transform());
            rt->SetAnchoredPosition(at);
            return rt;
        };
        zoom->m_rectTrnLeft = line("Left", {-540.f, 0.f});
        zoom->m_rectTrnRight = line("Right", {540.f, 0.f});
        zoom->m_rectTrnTop = line("Top", {0.f, 360.f});
        zoom->m_rectTrnBottom = line("Bottom", {0.f, -360.f});
        zoom->setUp(nullptr);
        Frame();
    }
    void TearDown() override { engine::Engine::Reset(); }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Frame(1.0 / 60.0);
    }
    engine::Transform* T() const { return picture->transform(); }
    float S() const { return T()->localScale().x; }
    // One finger held and moved by d pixels over one frame, after a press.
    void Drag(Vector2 from, Vector2 d) {
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Down, 0, from});
        Frame();
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Move, 0, from + d});
        Frame();
        engine::Input::QueuePointer({engine::PointerEvent::Kind::Up, 0, from + d});
        Frame();
    }

    engine::RectTransform* canvas = nullptr;
    engine::RectTransform* view = nullptr;
    engine::RectTransform* picture = nullptr;
    InputMgr* input = nullptr;
    UiDragZoom* zoom = nullptr;
};

TEST_F(DragZoomTest, PinchStepsZoomWithinTheRangeAndOnlyAZoomedPictureDrags) {
    struct Case {
        float value;
        float scale;
    };
    // A pinch under a pixel either way is noise; a pixel or more is one step.
    for (Case c : {Case{0.5f, 1.f}, Case{-0.5f, 1.f}, Case{1.f, 1.f}, Case{-1.f, 1.01f}, Case{-30.f, 1.02f},
                   Case{1.f, 1.01f}}) {
        SCOPED_TRACE(c.value);
        input->OnPinch.Invoke(c.value);
        EXPECT_NEAR(S(), c.scale, 1e-5f);
    }
    for (int i = 0; i < 200; ++i)
        input->OnPinch.Invoke(-5.f);
    EXPECT_FLOAT_EQ(S(), 2.f) << "never past twice";
    EXPECT_TRUE(zoom->m_bIsDrag);
    for (int i = 0; i < 200; ++i)
        input->OnPinch.Invoke(5.f);
    EXPECT_FLOAT_EQ(S(), 1.f) << "never below its own size";
    EXPECT_FALSE(zoom->m_bIsDrag) << "at its own size the picture stays put";
    const Vector3 before = T()->localPosition();
    Drag({540.f, 960.f}, {-200.f, 0.f});
    EXPECT_EQ(T()->localPosition(), before);
}

TEST_F(DragZoomTest, ZoomingOutFromTwiceThePicturePullsItBackToTheCentreAtOnce) {
    struct Case {
        float scale;
        bool pulled;
    };
    // n = step × 100 × (s − 1): 1 at scale 2 moves all the way; 0 at 1.5 leaves it.
    for (Case c : {Case{2.f, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.scale);
        T()->SetLocalScale({c.scale, c.scale, 1.f});
        T()->SetLocalPosition({-120.f, 60.f, 0.f});
        input->OnPinch.Invoke(3.f);
        const Vector3 expected = c.pulled ? Vector3(0.f, 0.f, 0.f) : Vector3(-120.f, 60.f, 0.f);
        EXPECT_EQ(T()->localPosition(), expected);
    }
}

TEST_F(DragZoomTest, ADragKeepsTheSidesCoveredAndIgnoresAPixelOfJitter) {
    T()->SetLocalScale({2.f, 2.f, 1.f});
    zoom->setPlay_Drag();
    // 100 px of finger move the picture 1 unit at the default speed; a long
    // drag to the right would open a gap left of the left line.
    zoom->m_fDragSpeed = 1.f;
    Drag({300.f, 960.f}, {700.f, 0.f});
    EXPECT_FLOAT_EQ(T()->localPosition().x + picture->rect().xMin() * 2.f, -540.f)
        << "the left edge sits on the line";
    zoom->m_fDragSpeed = 2.f;
    Drag({1050.f, 960.f}, {-1000.f, 0.f});
    EXPECT_FLOAT_EQ(T()->localPosition().x + picture->rect().xMax() * 2.f, 540.f)
        << "the right edge sits on the line";
    const Vector3 held = T()->localPosition();
    Drag({500.f, 900.f}, {1.f, 0.f});
    EXPECT_EQ(T()->localPosition(), held) << "a pixel is jitter";

    // Two fingers down suspend the drag until a finger lifts.
    zoom->OnPressedMulti();
    Drag({500.f, 900.f}, {0.f, 50.f});
    EXPECT_EQ(T()->localPosition().x, held.x);
    EXPECT_FALSE(zoom->m_bIsMultiTouch) << "the release ends the two-finger gesture";
}

TEST_F(DragZoomTest, SwitchedOffTheWidgetHearsNothing) {
    zoom->setInit();
    EXPECT_FALSE(zoom->IsListening());
    input->OnPinch.Invoke(-5.f);
    EXPECT_FLOAT_EQ(S(), 1.f);
}

TEST_F(DragZoomTest, TheWheelZoomsAboutThePointerAndBackToTheCentre) {
    // The pointer 270 px right of the centre: the picture point under it stays there.
    const Vector2 pointer{810.f, 960.f};
    const float before = (270.f - T()->localPosition().x) / S();
    engine::Input::QueueScroll(1.f, pointer);
    Frame();
    EXPECT_NEAR(S(), 1.f + InputMgr::kWheelSteps * 0.01f, 1e-4f);
    EXPECT_NEAR((270.f - T()->localPosition().x) / S(), before, 0.5f);
    EXPECT_LT(T()->localPosition().x, 0.f);
    // The sides stay covered however far it zooms at the edge.
    for (int i = 0; i < 20; ++i) {
        engine::Input::QueueScroll(1.f, {1079.f, 960.f});
        Frame();
    }
    EXPECT_FLOAT_EQ(S(), 2.f);
    EXPECT_GE(T()->localPosition().x + picture->rect().xMax() * S(), 540.f - 1e-3f);
    EXPECT_LE(T()->localPosition().x + picture->rect().xMin() * S(), -540.f + 1e-3f);
    for (int i = 0; i < 20; ++i) {
        engine::Input::QueueScroll(-1.f, pointer);
        Frame();
    }
    EXPECT_FLOAT_EQ(S(), 1.f);
    EXPECT_EQ(T()->localPosition(), Vector3(0.f, 0.f, 0.f));
}

// The plain drag and zoom, which the gallery does not use but any screen may.
TEST_F(DragZoomTest, ThePlainDragFollowsTheFingerAndGoesBackWhenSwitchedOff) {
    zoom->setInit();
    auto* drag = picture->gameObject()->AddComponent<UiDrag>();
    drag->m_trnTarget = picture->transform();
    T()->SetLocalPosition({10.f, 0.f, 0.f});
    drag->setEnable(true);
    Drag({500.f, 900.f}, {100.f, 0.f});
    EXPECT_FLOAT_EQ(T()->localPosition().x, 11.f);
    drag->setEnable(false);
    EXPECT_FLOAT_EQ(T()->localPosition().x, 10.f);

    auto* z = picture->gameObject()->AddComponent<UiZoom>();
    z->m_trnTarget = picture->transform();
    z->setEnable(true);
    input->OnPinch.Invoke(-1.f);
    EXPECT_FLOAT_EQ(S(), 1.01f);
    z->setEnable(false);
    input->OnPinch.Invoke(-1.f);
    EXPECT_FLOAT_EQ(S(), 1.01f);
}

}  // namespace
