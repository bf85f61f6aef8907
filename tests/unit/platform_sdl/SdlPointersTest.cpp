// SDL's mouse and touch events as the engine's pointers, fed straight in:
// the left button is touch 0, each finger takes the lowest free slot from 1,
// the mouse echo of a touch is dropped, and window points become game pixels
// from the bottom-left of the game area. SDL's dummy video driver gives the
// window whose size a finger's position is a share of; nothing is shown.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/sdlbase/SdlPointers.h"

using namespace engine;

namespace {

constexpr int kWindowW = 540, kWindowH = 960;

class SdlPointersTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_window = SDL_CreateWindow("pointers", 0, 0, kWindowW, kWindowH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        // A game area letterboxed 20 pixels in from the left and 10 up from
        // the bottom, in a drawable twice the window's points.
        m_layout.pointScale = 2.f;
        m_layout.drawableH = kWindowH * 2;
        m_layout.gameX = 20;
        m_layout.gameY = 10;
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Feed(const SDL_Event& e) { return m_pointers.Handle(e, m_window, m_layout); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(Feed(e));
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(Feed(e));
    }
    // The frame's touches, as Input folds the queued pointers.
    std::vector<Touch> Frame() {
        Input::BeginFrame();
        return Input::touches();
    }

    SDL_Window* m_window = nullptr;
    SdlPointers::Layout m_layout;
    SdlPointers m_pointers;
};

}  // namespace

TEST_F(SdlPointersTest, WindowPointsBecomeGamePixelsFromTheBottomLeftOfTheGameArea) {
    const struct {
        float wx, wy, gx, gy;
    } cases[] = {
        {0.f, 0.f, -20.f, 1910.f},      // the window's top-left corner
        {10.f, 955.f, 0.f, 0.f},        // the game area's bottom-left pixel
        {270.f, 480.f, 520.f, 950.f},   // the window's centre
        {540.f, 960.f, 1060.f, -10.f},  // past the game area: not clamped
    };
    for (const auto& c : cases) {
        const Vector2 at = m_layout.ToGame(c.wx, c.wy);
        EXPECT_FLOAT_EQ(at.x, c.gx) << c.wx << "," << c.wy;
        EXPECT_FLOAT_EQ(at.y, c.gy) << c.wx << "," << c.wy;
    }
}

TEST_F(SdlPointersTest, TheLeftButtonIsTouchZeroAndMovesOnlyWhileItIsDown) {
    Mouse(SDL_MOUSEMOTION, 100, 100);  // hovering: no touch
    EXPECT_TRUE(Frame().empty());
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT);  // not a finger
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[0].position.x, 180.f);
    EXPECT_FLOAT_EQ(touches[0].position.y, 1510.f);
    Mouse(SDL_MOUSEMOTION, 110, 200);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[0].position.x, 200.f);
    Mouse(SDL_MOUSEBUTTONUP, 110, 200);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    Mouse(SDL_MOUSEMOTION, 300, 300);
    EXPECT_TRUE(Frame().empty()) << "a move after the button is up is no touch";
}

TEST_F(SdlPointersTest, FingersTakeTheLowestFreeSlotAndTheirMouseEchoIsDropped) {
    // The first finger, with the mouse events SDL makes of it.
    Finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 270, 240, SDL_TOUCH_MOUSEID);
    auto touches = Frame();
    ASSERT_EQ(touches.size(), 1u) << "the echo of a touch is no second touch";
    EXPECT_EQ(touches[0].fingerId, 1);
    EXPECT_FLOAT_EQ(touches[0].position.x, 0.5f * kWindowW * 2 - 20);
    EXPECT_FLOAT_EQ(touches[0].position.y, kWindowH * 2 - 0.25f * kWindowH * 2 - 10);

    Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f);
    touches = Frame();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[1].fingerId, 2);
    EXPECT_EQ(touches[2].fingerId, 3);

    // The first lifts; the next finger down takes its slot, the others keep theirs.
    Finger(SDL_FINGERUP, 71, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID);
    touches = Frame();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].fingerId, 1);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 1234, 0.3f, 0.3f);
    Finger(SDL_FINGERMOTION, 5, 0.8f, 0.9f);
    touches = Frame();
    ASSERT_EQ(touches.size(), 3u);
    std::vector<std::pair<int, TouchPhase>> seen;
    for (const Touch& t : touches)
        seen.emplace_back(t.fingerId, t.phase);
    EXPECT_EQ(seen, (std::vector<std::pair<int, TouchPhase>>{
                        {2, TouchPhase::Stationary}, {3, TouchPhase::Moved}, {1, TouchPhase::Began}}));

    // A finger SDL never said was down (it began outside the window) moves and lifts unseen.
    Finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 4242, 0.5f, 0.5f);
    EXPECT_EQ(Frame().size(), 3u);
}

TEST_F(SdlPointersTest, EventsThatAreNotPointersAreLeftToOthers) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(Feed(key));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Feed(quit));
    EXPECT_TRUE(Frame().empty());
}
