/*
 * Exercises two kinds of motion: a coin flying along a curve to a point or interface element, and
 * a decoration whose position, rotation and scale follow another object's place along a stretch.
 * The flight tests call FixedUpdate by hand, so flight time is counted in fixed steps. The
 * follower tests instead move the watched parent, run one engine frame and read the decoration
 * back. Both rest on the fixture's reset world.
 */
#include <cmath>
#include <vector>

#include "AnimFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/ChangePosToMove.h"
#include "game/toolkit/LYUUtils.h"
#include "game/toolkit/MovePath.h"

using namespace engine;

namespace {

class MovePathTest : public AnimTest {
protected:
    MovePath* MakeCoin(Vector3 at) {
        GameObject* go = GameObject::Create("Coin");
        go->transform()->SetPosition(at);
        return go->AddComponent<MovePath>();
    }
    // One fixed step of the coin, as the engine runs it.
    static void Step(MovePath* mp, int n = 1) {
        // A coin that lands deactivates its object, and stepping stops there, so a caller may ask
        // for more steps than the flight needs.
        for (int i = 0; i < n && mp->gameObject()->activeSelf(); ++i)
            mp->FixedUpdate();
    }
};

}  // namespace

TEST_F(MovePathTest, WaitsThenFliesAndEndsExactlyOnTheTarget) {
    const Vector3 start{-3.f, 1.f, 0.f};
    const Vector3 target{4.25f, 7.5f, 0.f};
    MovePath* mp = MakeCoin(start);
    int arrived = 0;
    // The arguments are the target, a flight of 1 s, a wait of 0.3 s and the arrival callback.
    mp->StartMove(target, 1.f, 0.3f, [&] { ++arrived; });

    int waited = 0;
    // The limit of 100 steps keeps a coin that never leaves from hanging the test; the timing
    // check below then fails instead.
    while (mp->transform()->position() == start && waited < 100) {
        Step(mp);
        ++waited;
    }
    // The step that leaves the start is the first one after the wait.
    EXPECT_NEAR((waited - 1) * Time::fixedDeltaTime(), 0.3f, Time::fixedDeltaTime() + 1e-4f);

    // Starts at 1 because the step that ended the wait loop already moved the coin.
    int flown = 1;
    while (mp->isPlay && flown < 200) {
        // Checked before every further step, so a callback that came ahead of the landing would be
        // caught.
        EXPECT_EQ(arrived, 0);
        Step(mp);
        ++flown;
    }
    EXPECT_NEAR(flown * Time::fixedDeltaTime(), 1.f, Time::fixedDeltaTime() + 1e-4f);
    EXPECT_EQ(mp->transform()->position(), target) << "exactly on the target, not close to it";
    EXPECT_EQ(arrived, 1);
    // The callback is released once it has run, so a reused coin does not carry the old one along.
    EXPECT_FALSE(mp->m_cbMoveResult);
    EXPECT_FALSE(mp->gameObject()->activeSelf()) << "a landed coin switches itself off for reuse";
}

// Covers a flight to the right, one to the left and one slanting up to the left, because the
// upward side of the line depends on the direction of travel.
TEST_F(MovePathTest, FlightsBowUpwardWhicheverWayTheyGo) {
    struct Case {
        Vector3 from, to;
    };
    for (const Case& c :
         {Case{{0, 0, 0}, {10, 0, 0}}, Case{{10, 0, 0}, {0, 0, 0}}, Case{{2, 0, 0}, {-4, 3, 0}}}) {
        // A quarter turn of u has its y part equal to u.x, so a leftward flight needs the opposite
        // turn. From (2,0) to (-4,3), u is about (-0.89, 0.45) and up about (0.45, 0.89).
        const Vector3 u = (c.to - c.from).normalized();
        // The side of the straight line that faces up.
        const Vector3 up = u.x >= 0.f ? Vector3(-u.y, u.x, 0) : Vector3(u.y, -u.x, 0);
        const float d = Vector3::Distance(c.from, c.to);
        MovePath* mp = MakeCoin(c.from);
        mp->StartMove(c.to, 1.f);
        Step(mp, 25);  // half-way
        const Vector3 mid = mp->transform()->position() - c.from;
        // The bow must exceed 15% of the straight distance: over 1.5 units for the 10-unit
        // flights, about 1.01 for the slanting one.
        EXPECT_GT(Vector3::Dot(mid, up), 0.15f * d) << c.from.x << " -> " << c.to.x;
        // Both control points sit behind the start, so the coin first swings back.
        MovePath* back = MakeCoin(c.from);
        back->StartMove(c.to, 1.f);
        Step(back, 3);
        // A negative projection on u means the coin is behind its start, seen from the target.
        EXPECT_LT(Vector3::Dot(back->transform()->position() - c.from, u), 0.f);
    }
}

TEST_F(MovePathTest, ASecondFlightStartsFromWhereTheCoinIsNow) {
    MovePath* mp = MakeCoin({0, 0, 0});
    int first = 0, second = 0;
    mp->StartMove(Vector3{10, 0, 0}, 1.f, 0.f, [&] { ++first; });
    Step(mp, 20);
    const Vector3 here = mp->transform()->position();
    mp->StartMove(Vector3{-5, 2, 0}, 0.5f, 0.f, [&] { ++second; });
    // The first path point is the coin's place at the moment of the second call, not its original
    // start.
    EXPECT_EQ(mp->list_pos[0], here);
    Step(mp);
    EXPECT_LT(Vector3::Distance(mp->transform()->position(), here), 0.5f) << "no jump back to the old start";
    Step(mp, 100);
    EXPECT_EQ(mp->transform()->position(), Vector3(-5, 2, 0));
    EXPECT_EQ(first, 0) << "the replaced flight's callback is dropped";
    EXPECT_EQ(second, 1);
}

// The goal is read again during the flight: the counter is moved after 20 steps, and the coin must
// land on its new place.
TEST_F(MovePathTest, AFlightToAnInterfaceElementFollowsTheElementAsItMoves) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<CanvasScaler>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->UpdateLayout();
    GameObject* counterGo = GameObject::Create("GoldCounter", canvasGo->transform());
    auto* counter = counterGo->AddComponent<RectTransform>();
    counter->SetSizeDelta({100, 100});
    counter->SetAnchoredPosition({300, 800});
    Canvas::ForceUpdateCanvases();

    MovePath* mp = MakeCoin({0, -5, 0});
    mp->StartMove(counter, 1.f);
    EXPECT_TRUE(mp->isMoveGoal);
    Step(mp, 20);
    counter->SetAnchoredPosition({-300, 700});
    // Lays the canvas out again so that the counter's new anchored position is in effect for the
    // remaining steps.
    Canvas::ForceUpdateCanvases();
    Step(mp, 100);
    const Vector3 goal = LYUUtils::CanvasPointToWorld(canvas, cam, counter);
    // Exact equality holds because the landing point comes from the same conversion as this
    // expected value.
    EXPECT_EQ(mp->transform()->position(), goal);
    // The counter moved to the left half of the screen; the coin followed it there.
    EXPECT_LT(goal.x, -1.f);
    // The conversion snaps to whole pixels, so the goal may differ slightly from the element's own
    // position.
    EXPECT_NEAR(goal.x, counter->transform()->position().x, 0.05f);
    EXPECT_NEAR(goal.y, counter->transform()->position().y, 0.05f);
}

namespace {

// The values from and to are the x ends of the watched stretch, and parentX is where the parent is
// put. The expected fraction is (parentX - from) / (to - from): for reverse_quarter, (7.5 - 10) /
// (0 - 10) = 0.25.
struct FollowCase {
    const char* name;
    float from, to, parentX;
    bool applies;
    float expectedA;  // where between the first and second values, when it applies
};

// GoogleTest finds this by overload and prints the case name in its messages.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangePosToMoveTest : public AnimTest, public ::testing::WithParamInterface<FollowCase> {};

// Lies outside every value the follower could interpolate here, so a decoration still holding it
// was not written to.
const Vector3 kUntouched{99.f, 99.f, 99.f};

}  // namespace

// The parent's y stays at 0, the middle of its -50 to 50 stretch. Were y used, every case would
// apply with a fraction of 0.5, so the other outcomes prove that x decides.
TEST_P(ChangePosToMoveTest, FollowsTheWatchedAxisOnlyInsideItsStretch) {
    const FollowCase& c = GetParam();
    GameObject* parent = GameObject::Create("Background");
    GameObject* deco = GameObject::Create("Cloud");
    deco->transform()->SetLocalPosition(kUntouched);
    deco->transform()->SetLocalScale(kUntouched);
    auto* follow = GameObject::Create("Follower")->AddComponent<ChangePosToMove>();
    follow->tr_parent = parent->transform();
    follow->tr_main = deco->transform();
    follow->fromParentPos = {c.from, -50.f, 0.f};
    follow->toParentPos = {c.to, 50.f, 0.f};
    follow->checkX = true;
    follow->checkY = true;  // x wins
    follow->isChangePos = true;
    follow->isChangeScale = true;
    follow->posVec = {Vector3{0, 0, 0}, Vector3{4, -8, 2}};
    follow->scaleVec = {Vector3{1, 1, 1}, Vector3{3, 3, 1}};

    parent->transform()->SetLocalPosition({c.parentX, 0.f, 0.f});
    Frames(1);
    // The test never sets this flag; the follower derives it from the order of the two ends, even
    // when the parent is outside the stretch.
    EXPECT_EQ(follow->isReverce, c.to < c.from);
    if (!c.applies) {
        EXPECT_EQ(deco->transform()->localPosition(), kUntouched);
        EXPECT_EQ(deco->transform()->localScale(), kUntouched);
        return;
    }
    // At a fraction of 0.25 the position is (1, -2) and the x scale 1.5.
    const Vector3 pos = deco->transform()->localPosition();
    EXPECT_FLOAT_EQ(pos.x, 4.f * c.expectedA);
    EXPECT_FLOAT_EQ(pos.y, -8.f * c.expectedA);
    EXPECT_FLOAT_EQ(deco->transform()->localScale().x, 1.f + 2.f * c.expectedA);
}

// The stretch excludes its start and includes its end, in both directions: with 0 to 10, a parent
// at 0 changes nothing while one at 10 applies fully.
INSTANTIATE_TEST_SUITE_P(Cases, ChangePosToMoveTest,
                         ::testing::Values(FollowCase{"forward_at_start", 0, 10, 0, false, 0},
                                           FollowCase{"forward_half", 0, 10, 5, true, 0.5f},
                                           FollowCase{"forward_at_end", 0, 10, 10, true, 1},
                                           FollowCase{"forward_past_end", 0, 10, 10.5f, false, 0},
                                           FollowCase{"forward_before_start", 0, 10, -1, false, 0},
                                           FollowCase{"reverse_at_end", 10, 0, 0, true, 1},
                                           FollowCase{"reverse_quarter", 10, 0, 7.5f, true, 0.25f},
                                           FollowCase{"reverse_at_start", 10, 0, 10, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two followers with different start positions show that the static call reaches both and gives
// each its own values.
TEST_F(AnimTest, ChangePosToMoveAllClearPutsEveryDecorationOnItsStartValues) {
    GameObject* parent = GameObject::Create("Background");
    std::vector<GameObject*> decos;
    for (int i = 0; i < 2; ++i) {
        GameObject* deco = GameObject::Create("Deco");
        auto* follow = GameObject::Create("Follower")->AddComponent<ChangePosToMove>();
        follow->tr_parent = parent->transform();
        follow->tr_main = deco->transform();
        follow->fromParentPos = {0, 0, 0};
        follow->toParentPos = {0, -10, 0};
        follow->checkY = true;
        follow->isChangePos = true;
        follow->isChangeRot = true;
        follow->posVec = {Vector3{static_cast<float>(i), 1, 0}, Vector3{5, 5, 0}};
        follow->rotVec = {Vector3{0, 0, 10}, Vector3{0, 0, 80}};
        decos.push_back(deco);
    }
    // The far end of the stretch, so the frame puts both decorations on their second values.
    parent->transform()->SetLocalPosition({0, -10, 0});
    Frames(1);
    // Without this, a decoration that had never moved could make the reset look as if it worked.
    ASSERT_EQ(decos[0]->transform()->localPosition(), Vector3(5, 5, 0));

    // No frame runs between this call and the checks, so the restored values come from the call
    // itself.
    ChangePosToMove::AllClear();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(decos[i]->transform()->localPosition(), Vector3(static_cast<float>(i), 1, 0));
        EXPECT_NEAR(decos[i]->transform()->localEulerAngles().z, 10.f, 1e-3f);
    }
}
