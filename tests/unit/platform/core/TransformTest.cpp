// Poses, Euler angles in Unity's order, and the hierarchy.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Compares each component on its own, with a tolerance for the rounding that float rotations
// bring.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, EulerAnglesApplyZThenXThenYAndReadBackInZeroTo360) {
    struct Case {
        Vec3 euler;
        Vec3 local;     // a point in the object's space
        Vec3 expected;  // where it lands in the parent's space
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // Z first (x -> y), then X (y -> z), then Y (z -> x).
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{30, 45, 60}, {0, 0, 0}, {0, 0, 0}},
    };
    World world;
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("o");
        o->transform().SetLocalEulerAngles(c.euler);
        // The object sits at the origin with its default scale, so only the rotation moves the
        // point.
        ExpectNear(o->transform().TransformPoint(c.local), c.expected);
        Vec3 back = o->transform().localEulerAngles();
        // Compares what the rotations do to a vector and not the angles themselves, because
        // different triples can describe the same rotation, as happens when x is 90.
        ExpectNear(Rotation::Euler(back) * Vec3(1, 2, 3), Rotation::Euler(c.euler) * Vec3(1, 2, 3));
    }
    SceneObject* o = SceneObject::Create("o");
    o->transform().SetLocalEulerAngles({-30, 370, 10});
    // Each angle is brought into range by whole turns: -30 becomes 330 and 370 becomes 10.
    ExpectNear(o->transform().localEulerAngles(), {330, 10, 10});
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    World world;
    SceneObject* parent = SceneObject::Create("parent");
    // The parent's pose makes each step visible: a local point is doubled, then turned so that z
    // goes to x and x goes to -z, then moved by 10 along x.
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale(Vec3(2.0f));

    SceneObject* a = SceneObject::Create("a");
    a->transform().SetPosition({10, 0, 2});
    a->transform().SetParent(&parent->transform());
    ExpectNear(a->transform().position(), {10, 0, 2});
    // Local (-1, 0, 0) doubles to (-2, 0, 0), turns into (0, 0, 2) and moves to (10, 0, 2), which
    // is where the object stood before.
    ExpectNear(a->transform().localPosition(), {-1, 0, 0});
    // The world scale is kept as well, so the local scale has to make up for the parent's factor
    // of 2.
    ExpectNear(a->transform().lossyScale(), Vec3(1.0f));

    SceneObject* b = SceneObject::Create("b");
    b->transform().SetLocalPosition({0, 0, 1});
    // With false the local values stay and the world pose changes: (0, 0, 1) doubles, turns into
    // (2, 0, 0) and ends at (12, 0, 0).
    b->transform().SetParent(&parent->transform(), false);
    ExpectNear(b->transform().localPosition(), {0, 0, 1});
    ExpectNear(b->transform().position(), {12, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint(b->transform().position()), {0, 0, 1});
}

TEST(Transform, ChildrenKeepSiblingOrderAndAreFoundByPath) {
    World world;
    SceneObject* root = SceneObject::Create("root");
    Transform& t = root->transform();
    SceneObject* a = SceneObject::Create("a", &t);
    SceneObject* b = SceneObject::Create("b", &t);
    SceneObject* c = SceneObject::Create("c", &t);
    SceneObject* deep = SceneObject::Create("deep", &b->transform());

    // The order is now c, a, b.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(t.GetChild(0)->gameObject(), c);
    EXPECT_EQ(t.GetChild(1)->gameObject(), a);
    // An index past the end is clamped to the last place, here 2, which leaves c, b, a.
    a->transform().SetSiblingIndex(99);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(t.Find("b/deep"), &deep->transform());
    EXPECT_EQ(t.Find("b/missing"), nullptr);
    EXPECT_EQ(t.Find(""), &t);
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    World world;
    std::string message;
    // Collects the assertion text so the test can go on after it. The handler refers to the local
    // message, so the previous one must be put back before this scope ends.
    auto previous = SetAssertHandler([&](std::string_view m) { message = m; });
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b", &a->transform());
    // b is already a child of a, so this would close a cycle. The call must leave both parents as
    // they were.
    a->transform().SetParent(&b->transform());
    SetAssertHandler(previous);
    EXPECT_NE(message.find("descendants"), std::string::npos);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(Transform, ChangeCountGrowsOnOwnAncestorAndParentChanges) {
    World world;
    SceneObject* p1 = SceneObject::Create("p1");
    SceneObject* p2 = SceneObject::Create("p2");
    SceneObject* child = SceneObject::Create("child", &p1->transform());
    Transform& t = child->transform();
    uint64_t seen = t.changeCount();
    // Stores the count it has just read, so each call reports only changes made since the call
    // before.
    auto grew = [&] {
        uint64_t now = t.changeCount();
        bool g = now > seen;
        seen = now;
        return g;
    };
    t.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(grew());
    p1->transform().SetLocalEulerAngles({0, 10, 0});
    EXPECT_TRUE(grew());
    // Raises p1's share ahead of the move to p2. A plain sum of own and ancestor changes could
    // then drop on reparenting, and a reader that compares counts would miss the move.
    for (int i = 0; i < 5; ++i) p1->transform().SetLocalScale(Vec3(2.0f));
    EXPECT_TRUE(grew());
    t.SetParent(&p2->transform());  // p2 has never changed: its share is smaller
    EXPECT_TRUE(grew());
    // Nothing changed since the last call, so reading the count must not raise it.
    EXPECT_FALSE(grew());
}
