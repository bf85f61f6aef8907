/*
 * Queues pointer and key events, steps the engine a frame at a time and checks what InputMgr
 * raises and reports in answer. Queued input takes effect at the next Frame, so a test queues,
 * steps and then compares with what Listener wrote down. Take empties the list of event names, so
 * a comparison covers only the frames since the one before; pinch and pan values keep piling up
 * and are checked by count and by last entry. Pointer positions go in as screen pixels from the
 * bottom-left corner, and the last two tests turn them into interface units measured from the
 * centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/toolkit/InputMgr.h"

namespace {

using engine::PointerEvent;
using engine::Vector2;
using engine::Vector3;

// Writes down every event it hears, frame by frame.
struct Listener {
    std::vector<std::string> heard;
    std::vector<float> pinches;
    std::vector<Vector2> pans;

    void OnPressed() { heard.push_back("press"); }
    void OnPressedHold() { heard.push_back("hold"); }
    void OnRelease() { heard.push_back("release"); }
    void OnPressedMulti() { heard.push_back("multi"); }
    void OnPinch(float v) { pinches.push_back(v); }
    void OnPanning(Vector2 d) { pans.push_back(d); }

    // Leaves OnPanning out on purpose: the pan tests subscribe it themselves, because one of them
    // needs a drag that begins with no pan listener.
    void ListenTo(InputMgr* input) {
        input->OnPressed.Subscribe(this, &Listener::OnPressed);
        input->OnPressedHold.Subscribe(this, &Listener::OnPressedHold);
        input->OnRelease.Subscribe(this, &Listener::OnRelease);
        input->OnPressedMulti.Subscribe(this, &Listener::OnPressedMulti);
        input->OnPinch.Subscribe(this, &Listener::OnPinch);
    }
    // What was heard since the last call.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

class InputMgrTest : public ::testing::Test {
protected:
    // The reset comes first because it drops the manager of the test before; the pointer taken
    // from Instance() is good only until the next reset.
    void SetUp() override {
        engine::Engine::Reset();
        SetScreen(1080, 1920);
        input = InputMgr::Instance();
        listener.ListenTo(input);
    }
    // Runs while listener still exists, so the manager that holds subscriptions to it goes first.
    void TearDown() override {
        engine::Engine::Reset();
        SetScreen(1080, 1920);
    }

    // Screen and Input each keep a size of their own, so both are set together to keep them in
    // step.
    static void SetScreen(int w, int h) {
        engine::Screen::SetSize(w, h);
        engine::Input::SetScreenSize(w, h);
    }
    static void Frame() { engine::Engine::Frame(1.0 / 60.0); }
    static void Queue(PointerEvent::Kind kind, Vector2 p, int id = 0) {
        engine::Input::QueuePointer({kind, id, p});
    }

    InputMgr* input = nullptr;
    Listener listener;
};

using Heard = std::vector<std::string>;

// After the reset in the middle, the fixture's input pointer belongs to the dropped scene and must
// not be used again in this test.
TEST_F(InputMgrTest, TheSceneOneIsFoundOrOneIsMade) {
    EXPECT_EQ(InputMgr::Instance(), input);
    EXPECT_EQ(input->gameObject()->name(), "InputMgr");

    // A scene that holds its own: that one is found, not a new one made.
    engine::Engine::Reset();
    auto* placed = engine::GameObject::Create("UIRoot")->AddComponent<InputMgr>();
    // Adding the component does not register it; the Instance() call that follows is what finds it
    // and makes it the current one.
    EXPECT_FALSE(InputMgr::HasInstance());
    EXPECT_EQ(InputMgr::Instance(), placed);
}

TEST_F(InputMgrTest, NoFingerRaisesNothing) {
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_TRUE(listener.pinches.empty());
    EXPECT_EQ(input->getPointPos(0), Vector3::zero());
    EXPECT_EQ(input->m_v3LastPos, Vector3::zero());
    EXPECT_TRUE(input->IsTouchCount(0));
    EXPECT_FALSE(input->IsPressed(0));
    EXPECT_FALSE(input->IsPressedHold(0));
    EXPECT_FALSE(input->IsReleased(0));
}

TEST_F(InputMgrTest, AFingerHeldOverSeveralFramesPressesOnceHoldsEveryFrameAndReleasesOnce) {
    Queue(PointerEvent::Kind::Down, {300, 400});
    Frame();
    // The frame of the press raises the hold as well, so a handler for both runs twice in that
    // frame.
    EXPECT_EQ(listener.Take(), (Heard{"press", "hold"}));
    EXPECT_TRUE(input->IsPressed(0));
    EXPECT_EQ(input->getPointPos(0), (Vector3{300, 400, 0}));
    EXPECT_EQ(input->m_v3LastPos, (Vector3{300, 400, 0}));

    Frame();
    EXPECT_EQ(listener.Take(), (Heard{"hold"})) << "stationary";
    Queue(PointerEvent::Kind::Move, {320, 380});
    Frame();
    EXPECT_EQ(listener.Take(), (Heard{"hold"})) << "moved";

    Queue(PointerEvent::Kind::Up, {320, 380});
    Frame();
    // The frame of the lift raises no hold, unlike the frame of the press, which raises both.
    EXPECT_EQ(listener.Take(), (Heard{"release"}));
    EXPECT_TRUE(input->IsReleased(0));
    EXPECT_EQ(input->m_v3LastPos, (Vector3{320, 380, 0})) << "the finger is still listed as it lifts";

    Frame();
    EXPECT_TRUE(listener.Take().empty());
    EXPECT_EQ(input->m_v3LastPos, Vector3::zero()) << "no finger: no last place";
}

TEST_F(InputMgrTest, ATapRaisesOnePressAndOneRelease) {
    struct Case {
        const char* how;
        void (*tap)();
    };
    const Case cases[] = {
        {"down and up in one frame",
         [] {
             Queue(PointerEvent::Kind::Down, {540, 200});
             Queue(PointerEvent::Kind::Up, {540, 200});
         }},
        {"the keyboard's Space", [] { engine::Input::QueueKey(engine::KeyCode::Space, true); }},
    };
    // Both cases share one manager and listener, so each has to run to its release before the next
    // begins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.tap();
        for (int i = 0; i < 4; ++i)
            Frame();
        // Space stays down for all four frames, yet one hold is expected in total: a held key
        // counts as a single tap and does not repeat the hold as a finger does. For the first case
        // this key-up has nothing to end and adds no event.
        engine::Input::QueueKey(engine::KeyCode::Space, false);
        Frame();
        EXPECT_EQ(listener.Take(), (Heard{"press", "hold", "release"}));
    }
}

TEST_F(InputMgrTest, TwoFingersPinchEveryFrameAndEitherLiftReleases) {
    Queue(PointerEvent::Kind::Down, {400, 900});
    Frame();
    listener.Take();
    Queue(PointerEvent::Kind::Down, {600, 900}, 1);
    Frame();
    // A second finger raises multi in place of a second press, while the first finger goes on
    // holding.
    EXPECT_EQ(listener.Take(), (Heard{"hold", "multi"}));
    EXPECT_TRUE(input->IsPressedMulti());
    ASSERT_EQ(listener.pinches.size(), 1u);
    EXPECT_FLOAT_EQ(listener.pinches.back(), 0.f) << "a finger that has just come down has not moved";

    Frame();
    // True only in the frame in which the second finger lands, not for as long as two fingers are
    // down.
    EXPECT_FALSE(input->IsPressedMulti());
    ASSERT_EQ(listener.pinches.size(), 2u);
    EXPECT_FLOAT_EQ(listener.pinches.back(), 0.f) << "still fingers";

    struct Move {
        Vector2 p0, p1;
        float pinch;
    };
    // From 200 apart: spread to 300 (−100), close to 240 (+60), slide both (0),
    // and a diagonal spread of 3-4-5 on top of the 240.
    const Move moves[] = {
        {{350, 900}, {650, 900}, -100.f},
        {{380, 900}, {620, 900}, 60.f},
        {{380, 1000}, {620, 1000}, 0.f},
        {{380, 1000}, {620 + 30, 1000 + 40}, 240.f - Vector2{270, 40}.magnitude()},
    };
    // Both moves are queued before the one Frame, so the pinch compares finished positions. Its
    // value is the old distance minus the new one: negative when the fingers spread, positive when
    // they close.
    for (const Move& m : moves) {
        Queue(PointerEvent::Kind::Move, m.p0, 0);
        Queue(PointerEvent::Kind::Move, m.p1, 1);
        Frame();
        // In the last row one finger travels 50 pixels, but the gap only grows from 240 to the
        // root of 270² + 40², about 272.95, so the pinch is about −32.95.
        EXPECT_NEAR(listener.pinches.back(), m.pinch, 1e-3);
    }
    EXPECT_EQ(listener.pinches.size(), 2u + std::size(moves));

    listener.Take();
    Queue(PointerEvent::Kind::Up, {650, 1040}, 1);
    Frame();
    // The hold comes from the finger still down, the release from the one that lifted.
    EXPECT_EQ(listener.Take(), (Heard{"hold", "release"})) << "the second finger lifted";
    // Counted after the frame of the lift, so the check says nothing about whether that frame
    // itself still pinched.
    const size_t pinchesWithTwo = listener.pinches.size();
    Frame();
    EXPECT_EQ(listener.pinches.size(), pinchesWithTwo) << "one finger does not pinch";
    EXPECT_EQ(listener.Take(), (Heard{"hold"}));
}

TEST_F(InputMgrTest, APanReportsWhereTheFingerWasMinusWhereItIs) {
    input->OnPanning.Subscribe(&listener, &Listener::OnPanning);
    Queue(PointerEvent::Kind::Down, {500, 500});
    Frame();
    EXPECT_TRUE(listener.pans.empty()) << "the first frame has nothing to compare with";

    Frame();
    EXPECT_TRUE(listener.pans.empty()) << "a still finger does not pan";

    Queue(PointerEvent::Kind::Move, {530, 490});
    Frame();
    ASSERT_EQ(listener.pans.size(), 1u);
    // Old place minus new: 500 − 530 = −30 and 500 − 490 = 10, so the value points against the
    // finger's movement.
    EXPECT_EQ(listener.pans[0], (Vector2{-30, 10}));

    Queue(PointerEvent::Kind::Move, {530, 520});
    Frame();
    ASSERT_EQ(listener.pans.size(), 2u);
    EXPECT_EQ(listener.pans[1], (Vector2{0, -30}));

    // Lifted, then down far away: no leap from the old place.
    Queue(PointerEvent::Kind::Up, {530, 520});
    Frame();
    // The second frame has no finger, which sets the last place back to zero before the new touch.
    Frame();
    Queue(PointerEvent::Kind::Down, {100, 1500});
    Frame();
    Queue(PointerEvent::Kind::Move, {110, 1500});
    Frame();
    // One more than before, so neither the lift nor the new touch added a pan; only the 10-pixel
    // move did.
    ASSERT_EQ(listener.pans.size(), 3u);
    EXPECT_EQ(listener.pans[2], (Vector2{-10, 0}));
}

TEST_F(InputMgrTest, WithoutAPanListenerTheLastPlaceIsStillKept) {
    Queue(PointerEvent::Kind::Down, {500, 500});
    Frame();
    Queue(PointerEvent::Kind::Move, {520, 500});
    Frame();
    EXPECT_EQ(input->m_v3LastPos, (Vector3{520, 500, 0}));
    // A listener that comes in mid-drag hears only the movement from now on.
    input->OnPanning.Subscribe(&listener, &Listener::OnPanning);
    Queue(PointerEvent::Kind::Move, {525, 500});
    Frame();
    ASSERT_EQ(listener.pans.size(), 1u);
    // Measured from 520, the last place kept while nobody listened: 520 − 525 = −5. Had the place
    // been stored only for listeners, the drag's start would give −25.
    EXPECT_EQ(listener.pans[0], (Vector2{-5, 0}));
}

// The same handler may stand in an event several times, and each Unsubscribe takes off one entry
// and tells whether there was one. The local listener has to be off entirely before it goes out of
// scope.
TEST_F(InputMgrTest, HandlersRunInOrderAsOftenAsTheyStandAndLeaveOneAtATime) {
    Listener second;
    input->OnPressed.Subscribe(&second, &Listener::OnPressed);
    input->OnPressed.Subscribe(&second, &Listener::OnPressed);
    Queue(PointerEvent::Kind::Down, {10, 10});
    Queue(PointerEvent::Kind::Up, {10, 10});
    Frame();
    Frame();
    EXPECT_EQ(second.Take(), (Heard{"press", "press"}));

    // The run takes its jump off at every new run, however often it was on.
    EXPECT_TRUE(input->OnPressed.Unsubscribe(&second, &Listener::OnPressed));
    Queue(PointerEvent::Kind::Down, {10, 10});
    Queue(PointerEvent::Kind::Up, {10, 10});
    Frame();
    Frame();
    EXPECT_EQ(second.Take(), (Heard{"press"}));
    EXPECT_TRUE(input->OnPressed.Unsubscribe(&second, &Listener::OnPressed));
    EXPECT_FALSE(input->OnPressed.Unsubscribe(&second, &Listener::OnPressed)) << "nothing left: no harm";
    // Drops what the fixture's listener gathered during the two taps, so the last check sees only
    // the new press.
    listener.Take();
    Queue(PointerEvent::Kind::Down, {10, 10});
    Frame();
    EXPECT_TRUE(second.Take().empty());
    EXPECT_EQ(listener.Take(), (Heard{"press", "hold"})) << "the first listener is untouched";
}

// An index past the last finger or below zero is answered with zero or false. Zero is also the
// bottom-left corner, so a position alone does not tell that a finger is missing.
TEST_F(InputMgrTest, PointPositionsOfTouchesThatDoNotExistAreZero) {
    Queue(PointerEvent::Kind::Down, {70, 80});
    Frame();
    EXPECT_EQ(input->getPointPos(0), (Vector3{70, 80, 0}));
    EXPECT_EQ(input->getPointPos(1), Vector3::zero());
    EXPECT_EQ(input->getPointPos(-1), Vector3::zero());
    EXPECT_FALSE(input->IsPressed(1));
    EXPECT_FALSE(input->IsPressed(-1));
    EXPECT_TRUE(input->IsTouchCount(1));
}

// Needs no manager, as the conversion is static and here depends on Screen's size alone. The
// expected values follow (pixel − half the screen) / min(w / 1080, h / 1920). For 1170 x 2532 the
// divisor is 1170 / 1080 = 1.0833, so the top edge lies at 1266 / 1.0833 = 1168.615.
TEST(InputMgrConversion, ScreenPixelsToInterfaceUnits) {
    struct Case {
        int w, h;
        Vector2 px, ui;
    };
    const Case cases[] = {
        {1080, 1920, {540, 960}, {0, 0}},    // the centre
        {1080, 1920, {0, 0}, {-540, -960}},  // bottom-left corner
        {1080, 1920, {1080, 1920}, {540, 960}},
        {540, 960, {270, 480}, {0, 0}},  // half the size: y 480 is the middle
        {540, 960, {0, 960}, {-540, 960}},
        {1440, 1920, {720, 960}, {0, 0}},  // a wider screen is centred too
        {1440, 1920, {0, 0}, {-720, -960}},
        // A taller one fits the reference's width and grows from the middle:
        // the canvas is 1080 x 2400 units, one a pixel.
        {1080, 2400, {1080, 2400}, {540, 1200}},
        {1080, 2400, {540, 1200}, {0, 0}},
        {1170, 2532, {1170, 2532}, {540, 1168.615f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.px.x << "," << c.px.y);
        engine::Screen::SetSize(c.w, c.h);
        const Vector2 ui = InputMgr::getScreenPosToUguiPos(c.px);
        EXPECT_NEAR(ui.x, c.ui.x, 1e-3);
        EXPECT_NEAR(ui.y, c.ui.y, 1e-3);
    }
    // No fixture cleans up after a plain TEST, so the size is put back by hand for the tests that
    // follow.
    engine::Screen::SetSize(1080, 1920);
}

TEST_F(InputMgrTest, APressInsideARectangleIsStrictlyInside) {
    // A 200 × 100 button centred at (100, −400) in interface units.
    Queue(PointerEvent::Kind::Down, {640, 560}, 0);  // (100, −400): its centre
    Queue(PointerEvent::Kind::Down, {740, 560}, 1);  // (200, −400): on its right edge
    Frame();
    // The arguments are the finger, the rectangle's centre and its half sizes, so a 200 × 100
    // button is passed as 100 and 50.
    EXPECT_TRUE(input->IsPressedPosCheck(0, 100, -400, 100, 50));
    EXPECT_FALSE(input->IsPressedPosCheck(1, 100, -400, 100, 50)) << "the edge is outside";
    // Half a unit more moves the right edge to 200.5, and the same finger at 200 is now inside.
    EXPECT_TRUE(input->IsPressedPosCheck(1, 100, -400, 100.5f, 50));
    EXPECT_FALSE(input->IsPressedPosCheck(0, 100, -350, 100, 50)) << "on the bottom edge";
    // The rectangle is large enough to contain even the zero position of a missing finger, so the
    // refusal must come from the finger's absence.
    EXPECT_FALSE(input->IsPressedPosCheck(2, 100, -400, 1000, 1000)) << "no third finger";
}

}  // namespace
