// Ray casts as picking uses them: layer masks, maximum distance, disabled colliders, results.
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace {

// Three boxes along +z in front of a ray from the origin: layer 0 at z 5, layer 8 at 10 and 20.
struct Lane : PhysicsFixture {
    // These members are set up after the PhysicsFixture base, so the world and its physics already
    // exist when the boxes are made. The boxes are 1 deep, which puts their front faces at z 4.5,
    // 9.5 and 19.5.
    SceneObject* wall = StaticBox("Wall", {0, 0, 5}, Vec3(1.0f), 0);
    SceneObject* near = StaticBox("Near", {0, 0, 10}, Vec3(1.0f), 8);
    SceneObject* far = StaticBox("Far", {0, 0, 20}, Vec3(1.0f), 8);
};

// The test's own pair of origin and direction, which Raycast takes in place of two separate
// vectors.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

}  // namespace

TEST(Raycast, ReturnsTheNearestColliderWithItsObjectPointNormalAndDistance) {
    Lane f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 2}, hit));  // direction need not be unit
    EXPECT_EQ(hit.gameObject(), f.wall);
    EXPECT_EQ(hit.collider, f.wall->GetComponent<BoxCollider>());
    // A collider without a Rigidbody still gives a hit, only with no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The direction has length 2, yet the distance is 4.5 and not 2.25: it is measured in world
    // units, not in multiples of the direction.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST(Raycast, HitsOnlyLayersInItsMaskAndNothingBeyondItsMaximumDistance) {
    Lane f;
    struct Case {
        float maxDistance;
        int mask;
        SceneObject* expected;
    };
    // Near's face is at 9.5, so a maximum of 9 falls short and 9.6 just reaches it. With layer 8
    // alone in the mask the ray passes through the wall in front, and layer 3 holds nothing.
    for (Case c : {Case{100, 1 << 8, f.near}, Case{100, Physics::kAllLayers, f.wall}, Case{100, 1 << 3, nullptr},
                   Case{9, 1 << 8, nullptr}, Case{9.6f, 1 << 8, f.near}, Case{Physics::kInfinity, 1 << 8, f.near}}) {
        RaycastHit hit;
        const bool found = Physics::Raycast(Ray{Vec3(0.0f), {0, 0, 1}}, hit, c.maxDistance, c.mask);
        EXPECT_EQ(found, c.expected != nullptr) << "max " << c.maxDistance << " mask " << c.mask;
        if (found) {
            EXPECT_EQ(hit.gameObject(), c.expected);
        }
    }
}

TEST(Raycast, ADisabledColliderOrAnInactiveObjectIsNotHit) {
    Lane f;
    RaycastHit hit;
    // No step runs between these changes and the casts, so each cast has to see the current state
    // at once.
    f.near->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.gameObject(), f.far);
    f.far->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 100, 1 << 8));
    f.near->GetComponent<BoxCollider>()->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.gameObject(), f.near);
}

TEST(Raycast, AnObjectDestroyedThisFrameIsNoLongerHit) {
    Lane f;
    SceneObject::Destroy(f.near);  // freed at the end of the frame
    RaycastHit hit;
    // The object still exists at this point, so the cast must leave it out by itself.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.gameObject(), f.far);
}

TEST(Raycast, SeesAnObjectWhereGameCodeJustMovedIt) {
    Lane f;
    // Near now stands behind Far, so Far at z 20 becomes the first hit without any step in
    // between.
    f.near->transform().SetPosition({0, 0, 30});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 100, 1 << 8));
    EXPECT_EQ(hit.gameObject(), f.far);
}

TEST(Raycast, ADegenerateRayOrAWorldWithoutPhysicsHitsNothing) {
    Lane f;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), Vec3(0.0f), hit));
    // A maximum distance of zero finds nothing, even with a box straight ahead.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit, 0.0f));
    {
        World bare;  // active while it lives
        EXPECT_FALSE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
    }
    // The bare world is gone, so casts go to the fixture's world again and find its boxes.
    EXPECT_TRUE(Physics::Raycast(Vec3(0.0f), {0, 0, 1}, hit));
}

TEST(Raycast, RaycastAllListsEveryMaskedHitNearestFirst) {
    Lane f;
    const auto hits = Physics::RaycastAll(Vec3(0.0f), {0, 0, 1}, 100, Physics::kAllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject(), f.wall);
    EXPECT_EQ(hits[1].gameObject(), f.near);
    EXPECT_EQ(hits[2].gameObject(), f.far);
    EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f);
    // Only Near is left: the wall is off the mask, and Far's face at 19.5 lies beyond 15.
    EXPECT_EQ(Physics::RaycastAll(Vec3(0.0f), {0, 0, 1}, 15, 1 << 8).size(), 1u);
}

TEST(Raycast, ReportsWhichColliderOfATwoColliderObjectWasHit) {
    PhysicsFixture f;
    SceneObject* o = SceneObject::Create("Pair");
    // Both colliders sit on one object at the origin and are set apart only by their centres, so
    // hit.collider is the only way to tell which was struck.
    auto* left = o->AddComponent<BoxCollider>();
    left->SetCenter({-2, 0, 5});
    auto* right = o->AddComponent<BoxCollider>();
    right->SetCenter({2, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(2, 0, 0), {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, right);
    ASSERT_TRUE(Physics::Raycast(Vec3(-2, 0, 0), {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, left);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The bounds include the collider's own centre offset, as the object itself stands at x 0.
    EXPECT_NEAR(left->bounds().center.x, -2.0f, 1e-3f);
}
