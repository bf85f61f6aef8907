/*
 * Places box and circle colliders in an empty engine, runs box overlap queries over them and
 * checks which are reported and in what order. Each test builds its objects through the fixture's
 * helpers, then changes them by moving, scaling, disabling or destroying, and queries again. Apart
 * from one test that runs a frame after a destroy, no frame passes between a change and the query,
 * so the query itself has to take up the current state. The engine is one shared global state,
 * which is why it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

class OverlapTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    // The position is local, so under a parent it is an offset from that parent. The order of Box
    // calls matters to the callers: results are expected in creation order.
    static BoxCollider2D* Box(const std::string& name, Vector2 pos, Vector2 size,
                              const std::string& tag = "Untagged", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetTag(tag);
        go->transform()->SetLocalPosition(pos);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }

    // Names come back in the order the query reports them, so comparing with a list checks order
    // as well as membership. The angle is in degrees.
    static std::vector<std::string> Found(Vector2 centre, Vector2 size, float angle = 0.f) {
        std::vector<std::string> names;
        for (Collider2D* c : Physics2D::OverlapBoxAll(centre, size, angle))
            names.push_back(c->gameObject()->name());
        return names;
    }
};

using Names = std::vector<std::string>;

// A box of the stack as the run builds it: the top collider on the box's own
// object, the two sides on children, each tagged for the landing check.
struct StackBox {
    BoxCollider2D* top;
    BoxCollider2D* right;
    BoxCollider2D* left;
};

// With the box at the origin, the top spans x -1 to 1 and y 0.8 to 1, and the sides span y -0.8 to
// 0.8 with their outer faces at x ±1. They meet at y 0.8 and leave the middle empty.
StackBox MakeStackBox(Vector2 at) {
    GameObject* box = GameObject::Create("box");
    box->SetTag("BoxItem_Add");
    box->transform()->SetPosition(at);
    auto* top = box->AddComponent<BoxCollider2D>();
    top->SetSize({2.f, 0.2f});
    top->SetOffset({0.f, 0.9f});
    auto side = [&](const char* name, const char* tag, float x) {
        GameObject* go = GameObject::Create(name, box->transform());
        go->SetTag(tag);
        go->transform()->SetLocalPosition({x, 0.f, 0.f});
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize({0.2f, 1.6f});
        return c;
    };
    // Braces evaluate from left to right, so the creation order is top, right side, left side. The
    // corner case in the tag test relies on the top coming first.
    StackBox s{top, side("side_r", "BoxItem_Side_R", 0.9f), side("side_l", "BoxItem_Side_L", -0.9f)};
    return s;
}

TEST_F(OverlapTest, TopAndSideCollidersOfABoxAreToldApartByTag) {
    const StackBox box = MakeStackBox({0.f, 0.f});
    struct Case {
        const char* what;
        Vector2 centre;
        std::vector<std::string> tags;
    };
    // The character's feet box, 0.6 × 0.3.
    const Case cases[] = {
        {"on the top", {0.f, 1.05f}, {"BoxItem_Add"}},
        {"against the right side", {1.2f, 0.2f}, {"BoxItem_Side_R"}},
        {"against the left side", {-1.2f, 0.2f}, {"BoxItem_Side_L"}},
        {"on the right corner: top first, it was made first",
         {1.1f, 0.85f},
         {"BoxItem_Add", "BoxItem_Side_R"}},
        {"above the box", {0.f, 2.f}, {}},
        {"inside the box, between the colliders", {0.f, 0.f}, {}},
    };
    // On the corner, the feet box covers x 0.8 to 1.4 and y 0.7 to 1, so it reaches both the top
    // and the right side. On the top it starts at y 0.9, above the sides' end at 0.8, and finds
    // the top alone.
    for (const Case& c : cases) {
        std::vector<std::string> tags;
        for (Collider2D* hit : Physics2D::OverlapBoxAll(c.centre, {0.6f, 0.3f}, 0.f))
            tags.push_back(hit->tag());
        EXPECT_EQ(tags, c.tags) << c.what;
    }
    // A side hit leads back to the box through its parent.
    auto hits = Physics2D::OverlapBoxAll({1.2f, 0.2f}, {0.6f, 0.3f}, 0.f);
    // Stops the test here if nothing was hit, since the next lines index hits[0].
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], box.right);
    EXPECT_EQ(hits[0]->transform()->parent()->gameObject(), box.top->gameObject());
}

TEST_F(OverlapTest, OrderIsCreationOrderWhateverThePlaceOrTheRegistration) {
    // From left to right the boxes lie b, c, a, so a result sorted by place would not match the
    // expected a, b, c.
    BoxCollider2D* a = Box("a", {4.f, 0.f}, {1.f, 1.f});
    Box("b", {-4.f, 0.f}, {1.f, 1.f});
    BoxCollider2D* c = Box("c", {0.f, 0.f}, {1.f, 1.f});
    EXPECT_EQ(Found({0.f, 0.f}, {20.f, 2.f}), (Names{"a", "b", "c"}));
    // Re-registering puts a and c back into Box2D after b; the order stays.
    c->SetEnabled(false);
    a->SetEnabled(false);
    // c is switched on before a, so the order of registration becomes b, c, a, which differs from
    // the creation order.
    c->SetEnabled(true);
    a->SetEnabled(true);
    EXPECT_EQ(Found({0.f, 0.f}, {20.f, 2.f}), (Names{"a", "b", "c"}));
    // The turned query covers x -1 to 1, which holds c, while a starts at x 3.5 and b ends at
    // -3.5.
    EXPECT_EQ(Found({0.f, 0.f}, {20.f, 2.f}, 90.f), (Names{"c"}));  // turned upright, the query is 2 wide
}

TEST_F(OverlapTest, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    GameObject* parent = GameObject::Create("parent");
    BoxCollider2D* box = Box("box", {0.f, 0.f}, {1.f, 1.f}, "Untagged", parent->transform());
    BoxCollider2D* other = Box("other", {0.5f, 0.f}, {1.f, 1.f});
    const Vector2 at{0.f, 0.f}, size{0.5f, 0.5f};
    // The query covers x -0.25 to 0.25, the box -0.5 to 0.5 and the other 0 to 1, so both must be
    // found before any of the removals below means something.
    ASSERT_EQ(Found(at, size), (Names{"box", "other"}));

    box->SetEnabled(false);
    EXPECT_EQ(Found(at, size), (Names{"other"}));
    box->SetEnabled(true);
    EXPECT_EQ(Found(at, size), (Names{"box", "other"}));

    // The collider's own enabled flag stays on here; the inactive parent alone takes it out of the
    // results.
    parent->SetActive(false);
    EXPECT_EQ(Found(at, size), (Names{"other"}));
    parent->SetActive(true);
    EXPECT_EQ(Found(at, size), (Names{"box", "other"}));

    // Destroy waits for the end of the frame; the query already leaves it out.
    Object::Destroy(other->gameObject());
    EXPECT_EQ(Found(at, size), (Names{"box"}));
    // Runs the frame that carries out the pending destroy; the result must be the same after it as
    // before.
    Engine::Frame(0.001);
    EXPECT_EQ(Found(at, size), (Names{"box"}));
}

TEST_F(OverlapTest, MovedScaledAndTurnedTransformsAreSyncedBeforeTheQuery) {
    GameObject* holder = GameObject::Create("holder");
    BoxCollider2D* box = Box("box", {0.f, 0.f}, {1.f, 1.f}, "Untagged", holder->transform());
    EXPECT_EQ(Found({10.f, 0.f}, {0.5f, 0.5f}), Names{});

    // SetPosition is in world space. The holder is still at the origin, so the box's local x
    // becomes 10 as well, and the next steps build on that offset.
    box->transform()->SetPosition({10.f, 0.f, 0.f});
    EXPECT_EQ(Found({10.f, 0.f}, {0.5f, 0.5f}), Names{"box"});

    holder->transform()->SetPosition({-10.f, 5.f, 0.f});  // a parent's move carries the collider
    EXPECT_EQ(Found({10.f, 0.f}, {0.5f, 0.5f}), Names{});
    EXPECT_EQ(Found({0.f, 5.f}, {0.5f, 0.5f}), Names{"box"});

    // The box now covers x 28 to 32, so the two small queries test just inside and just outside
    // its right edge.
    holder->transform()->SetLocalScale({4.f, 1.f, 1.f});  // the box's centre goes to -10 + 4 × 10, 4 wide
    EXPECT_EQ(Found({31.8f, 5.f}, {0.2f, 0.2f}), Names{"box"});
    EXPECT_EQ(Found({32.2f, 5.f}, {0.2f, 0.2f}), Names{});

    box->SetSize({1.f, 3.f});  // a new size is picked up too: 4 wide, 3 high
    EXPECT_EQ(Found({30.f, 6.2f}, {0.2f, 0.2f}), Names{"box"});

    // The local height of 3 now lies along x and is stretched by 4, giving x 24 to 36 and y 4.5 to
    // 5.5. The point at y 6.2, inside before the turn, is now outside.
    box->transform()->SetLocalEulerAngles(
        {0.f, 0.f, 90.f});  // turned inside the stretched parent: 12 wide, 1 high
    EXPECT_EQ(Found({35.8f, 5.f}, {0.2f, 0.2f}), Names{"box"});
    EXPECT_EQ(Found({30.f, 6.2f}, {0.2f, 0.2f}), Names{});
}

TEST_F(OverlapTest, EdgesAreExactTouchingCountsAndBox2DsSkinDoesNot) {
    Box("box", {0.f, 0.f}, {1.f, 1.f});  // right edge at x = 0.5
    struct Case {
        float queryCentreX;  // query 1 wide: its left edge is centre - 0.5
        bool found;
    };
    // The query's left edge falls at 0.4 (overlap), 0.5 (exact touch), 0.506 and 0.515. The last
    // two leave gaps so small that a margin around the shapes would bridge them.
    for (Case c : {Case{0.9f, true}, Case{1.0f, true}, Case{1.006f, false}, Case{1.015f, false}})
        EXPECT_EQ(Found({c.queryCentreX, 0.f}, {1.f, 1.f}).size(), c.found ? 1u : 0u) << c.queryCentreX;

    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({10.f, 0.f, 0.f});
    ball->transform()->SetLocalScale({2.f, 0.5f, 1.f});  // a circle scales by its larger axis: radius 1
    ball->AddComponent<CircleCollider2D>();
    // The two thin queries start 0.925 and 1.025 above the ball's centre, which pins the radius
    // between them. Scaling by the smaller axis would miss the first.
    EXPECT_EQ(Found({10.f, 0.95f}, {0.1f, 0.05f}), Names{"ball"});
    EXPECT_EQ(Found({10.f, 1.05f}, {0.1f, 0.05f}), Names{});
    // Against the query's corner, not its side: a rotated query reaches further.
    EXPECT_EQ(Found({11.6f, 0.f}, {1.f, 1.f}), Names{});
    // Unrotated, the query starts at x 11.1, short of the ball's edge at 11. Turned by 45 degrees
    // its corner reaches 0.707 from the centre, to about 10.89, and touches.
    EXPECT_EQ(Found({11.6f, 0.f}, {1.f, 1.f}, 45.f), Names{"ball"});
}

TEST_F(OverlapTest, TriggersLayersAndClonesAreFound) {
    BoxCollider2D* trigger = Box("trigger", {0.f, 0.f}, {1.f, 1.f});
    trigger->SetIsTrigger(true);
    BoxCollider2D* onLayer = Box("layer5", {0.f, 0.f}, {1.f, 1.f});
    onLayer->gameObject()->SetLayer(5);
    EXPECT_EQ(Found({0.f, 0.f}, {0.5f, 0.5f}), (Names{"trigger", "layer5"}));
    // The last argument is a bit mask of layers: 1 << 5 keeps layer 5 and leaves out the trigger,
    // which was never put on that layer.
    EXPECT_EQ(Physics2D::OverlapBoxAll({0.f, 0.f}, {0.5f, 0.5f}, 0.f, 1 << 5).size(), 1u);

    // The clone must get a collider of its own: it is found at its new place, and the source stays
    // where it was.
    GameObject* copy = Instantiate(onLayer->gameObject());
    copy->SetName("copy");
    copy->transform()->SetPosition({3.f, 0.f, 0.f});
    EXPECT_EQ(Found({3.f, 0.f}, {0.5f, 0.5f}), Names{"copy"});
    EXPECT_EQ(Found({0.f, 0.f}, {0.5f, 0.5f}), (Names{"trigger", "layer5"}));
}

TEST_F(OverlapTest, TooThinABoxCollidesWithNothing) {
    BoxCollider2D* box = Box("flat", {0.f, 0.f}, {1.f, 0.f});
    // A height of zero gives no shape, yet the component stays usable: once the size is 0.5, the
    // next query finds it.
    EXPECT_EQ(Found({0.f, 0.f}, {2.f, 2.f}), Names{});
    EXPECT_FALSE(box->hasShape());
    box->SetSize({1.f, 0.5f});
    EXPECT_EQ(Found({0.f, 0.f}, {2.f, 2.f}), Names{"flat"});
    EXPECT_TRUE(box->hasShape());
}

TEST_F(OverlapTest, EachSceneHasAWorldWhileItHasPhysics) {
    EXPECT_EQ(Physics2D::worldCount(), 0);
    BoxCollider2D* here = Box("here", {0.f, 0.f}, {1.f, 1.f});
    // Adding the first collider is enough to create the world; no query is needed.
    EXPECT_EQ(Physics2D::worldCount(), 1);
    BoxCollider2D* kept = Box("kept", {0.f, 0.f}, {1.f, 1.f});
    DontDestroyOnLoad(kept->gameObject());
    // The kept object moves into the other scene's world at the next sync; both are still found.
    EXPECT_EQ(Found({0.f, 0.f}, {0.5f, 0.5f}), (Names{"here", "kept"}));
    EXPECT_EQ(Physics2D::worldCount(), 2);
    // This was the last collider in its scene, so that scene's world goes away and the one holding
    // the kept object remains.
    here->SetEnabled(false);
    EXPECT_EQ(Physics2D::worldCount(), 1);
    Engine::Reset();
    EXPECT_EQ(Physics2D::worldCount(), 0);
}

}  // namespace
