/*
 * Checks how transforms combine position, rotation and scale through parents, how reparenting and
 * sibling order behave, and that Euler angles survive the trip through a quaternion. Objects are
 * built under the core fixture with small round numbers, so every expected world value can be
 * worked out by hand. The maths tests need no engine state and run without the fixture.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Debug.h"

using namespace engine;

namespace {
// Compares by component with a small tolerance, since rotations in float rarely give exact values.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST_F(CoreTest, WorldValuesComposeDownTheHierarchy) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scaled by 2 and turned a quarter anticlockwise: one unit right becomes two up.
    ExpectNear(c->transform()->position(), {10, 2, 0});
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90.f, 1e-3f);
    ExpectNear(c->transform()->lossyScale(), {2, 2, 1});
    c->transform()->SetPosition({10, 4, 0});
    // The way back undoes the parent in reverse: (10, 4) less (10, 0) is (0, 4), turned back a
    // quarter is (4, 0), halved is (2, 0).
    ExpectNear(c->transform()->localPosition(), {2, 0, 0});
    ExpectNear(p->transform()->InverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPlaceOrLocalValues) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({5, 5, 0});
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({1, 1, 0});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({1, 1, 0});

    a->transform()->SetParent(p->transform(), true);
    ExpectNear(a->transform()->position(), {1, 1, 0});
    // Keeping the world place means solving for local values: (1 - 5) / 2 = -2, and a scale of 1 /
    // 2 cancels the parent's 2.
    ExpectNear(a->transform()->localPosition(), {-2, -2, 0});
    ExpectNear(a->transform()->localScale(), {0.5f, 0.5f, 1});

    b->transform()->SetParent(p->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 1, 0});
    // Here the local values stay and the world place moves: 5 + 2 * 1 = 7.
    ExpectNear(b->transform()->position(), {7, 7, 0});

    // Back to the root keeps the world place too.
    a->transform()->SetParent(nullptr);
    ExpectNear(a->transform()->localPosition(), {1, 1, 0});
}

// A fault of the caller's: a checked build stops, a release build refuses it.
TEST_F(CoreTest, ParentingIntoOwnDescendantIsRefused) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", p->transform());
    // This style runs the test binary afresh for the dying child instead of continuing from a
    // fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        p->transform()->SetParent(c->transform()),
        "check failed: .* at .*Transform.cpp:[0-9]+: \"p\" cannot become a child of its own descendant");
    engine::Debug::SetChecksFatal(false);
    // With fatal checks off the same call returns, and it must leave both parent links as they
    // were; a cycle would make walks up the hierarchy endless.
    p->transform()->SetParent(c->transform());
    engine::Debug::SetChecksFatal(true);
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_EQ(c->transform()->parent(), p->transform());
}

TEST_F(CoreTest, SiblingOrderAndFindByPath) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    GameObject* c = GameObject::Create("c", p->transform());
    GameObject::Create("deep", b->transform());
    // The order is now c, a, b, which puts a at index 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), a->transform());
    // From c, b, a this moves b to the last valid place, index 2, and not beyond the three
    // children.
    b->transform()->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
    ASSERT_NE(p->transform()->Find("b/deep"), nullptr);
    EXPECT_EQ(p->transform()->Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(p->transform()->Find("b/none"), nullptr);
    // An index past the last child gives null, as does a path that leads nowhere.
    EXPECT_EQ(p->transform()->GetChild(7), nullptr);
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 45}, {0, 0, 270}, {30, 0, 0}, {10, 20, 30}, {0, 90, 0}};
    for (Vector3 e : cases) {
        // The angles that come back may differ from those put in, so both sets are turned into
        // quaternions and the rotations compared.
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
        // Same rotation (q and -q are the same), whatever angles it is written with.
        float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
        // For unit quaternions the dot product is 1 or -1 exactly when they describe the same
        // rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(dot), 1.f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, 45).eulerAngles().z, 45.f, 1e-3f);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
}
